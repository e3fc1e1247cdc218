#include "DemoLogGenerator.h"

#include <cstdio>
#include <fstream>
#include <iostream>

// Writes the demo log to the file named on the command line (or to stdout).
int main(int argc, char** argv) {
    const std::string log = ulvar::demogen::generateDemoLog();
    if (argc < 2) {
        std::cout << log;
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << log;
    if (!out) {
        std::fprintf(stderr, "demogen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
