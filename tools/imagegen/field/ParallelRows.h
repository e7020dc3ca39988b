// Work on the rows of a grid spread over threads, each row written by one thread only.
#pragma once

#include <functional>

// Runs work(row) once for every row in [0, rows) on up to `threads` threads, the calling
// thread among them, handing the rows out in order as threads come free. The work of different
// rows must touch different data; what each row computes does not depend on the thread count.
void ForEachRow(int rows, int threads, const std::function<void(int)>& work);
