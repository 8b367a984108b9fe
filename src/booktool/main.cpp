/*
 * Hands the arguments after the program name to RunBookTool, and turns a failed write to standard
 * output into exit status 1.
 */
#include "booktool/BookTool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = foliant::RunBookTool(args, std::cin, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "foliant-book: could not write to standard output\n";
        return foliant::kExitFileError;
    }
    return status;
}
