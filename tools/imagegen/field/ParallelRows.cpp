#include "tools/imagegen/field/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// What the threads of one ForEachRow share. It outlives the call while a helper that started
// too late to get a row still looks at it.
struct RowQueue {
    std::atomic<int> next{0};      // the next row to hand out
    std::atomic<int> finished{0};  // rows done
    std::mutex mutex;
    std::condition_variable allDone;
};

}  // namespace

void ForEachRow(int rows, int threads, const std::function<void(int)>& work) {
    const int count = std::clamp(threads, 1, std::max(1, rows));
    if (count == 1) {
        for (int row = 0; row < rows; ++row) work(row);
        return;
    }
    const auto queue = std::make_shared<RowQueue>();
    // A helper touches `work` only for a row it was handed, and the caller waits for every
    // row, so the caller need not wait for helpers that find no row left: on a busy machine a
    // helper may start long after the caller has done all the rows.
    auto run = [queue, rows, &work] {
        for (int row = queue->next++; row < rows; row = queue->next++) {
            work(row);
            if (++queue->finished == rows) {
                const std::lock_guard<std::mutex> lock(queue->mutex);
                queue->allDone.notify_all();
            }
        }
    };
    for (int k = 1; k < count; ++k) std::thread(run).detach();
    run();
    std::unique_lock<std::mutex> lock(queue->mutex);
    queue->allDone.wait(lock, [&] { return queue->finished.load() == rows; });
}
