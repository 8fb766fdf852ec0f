#include "tool_failure.h"

#include <cstdio>
#include <exception>
#include <new>

namespace tools {

int RunTool(const char* tool_name, int (*body)(int argc, char** argv), int argc, char** argv) {
    try {
        return body(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", tool_name);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool_name, e.what());
    }
    return 1;
}

}  // namespace tools
