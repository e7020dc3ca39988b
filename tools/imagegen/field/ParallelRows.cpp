#include "tools/imagegen/field/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void ForEachRow(int rows, int threads, const std::function<void(int)>& work) {
    const int count = std::clamp(threads, 1, std::max(1, rows));
    if (count == 1) {
        for (int row = 0; row < rows; ++row) work(row);
        return;
    }
    std::atomic<int> next{0};
    auto run = [&] {
        for (int row = next++; row < rows; row = next++) work(row);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(count - 1));
    for (int k = 1; k < count; ++k) helpers.emplace_back(run);
    run();
    for (std::thread& helper : helpers) helper.join();
}
