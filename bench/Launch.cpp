// bench_launch PROGRAM [ARGS...]: runs PROGRAM in this same process, with
// LEMNISKATA_BENCH_T0 set to the CLOCK_MONOTONIC reading (ns) taken just
// before exec, so that the program can tell how long its start-up took.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
    setenv("LEMNISKATA_BENCH_T0", std::to_string(ns).c_str(), 1);
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
