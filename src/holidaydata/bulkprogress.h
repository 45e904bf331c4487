#pragma once

#include <atomic>

// How far a long write on another thread has come, and the request to stop it:
// a window shows the one and sets the other while the write runs.
struct BulkProgress
{
    std::atomic<bool> cancelled{false};
    // Waiting for another program that holds the write lock.
    std::atomic<bool> waiting{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};
};
