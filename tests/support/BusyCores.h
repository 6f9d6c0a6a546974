#pragma once

#include <vector>

namespace PloxTest
{

// Processes that keep every core of the machine busy while the object lives: a test sees the
// program it starts as a loaded machine runs it, taken off its core now and then and reading its
// events late. Each is a shell loop of its own, ended by its process id with the object; a loop
// whose test died ends by itself after ten minutes.
class BusyCores
{
public:
    // One loop per core the machine has.
    BusyCores();
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    // The number of loops running.
    int Count() const { return static_cast<int>(mPids.size()); }

private:
    std::vector<long> mPids;
};

} // namespace PloxTest
