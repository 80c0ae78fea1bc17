// Writes quorvane.desktop for the executable named on the command line to standard output;
// tools/run-app.sh registers what it writes.

#include <cstdio>
#include <string>

#include "packaging/DesktopFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quorvane-desktop-file <absolute path of quorvane>\n", stderr);
        return 2;
    }
    const auto entry = lexmoor::app::makeDesktopFile(argv[1]);
    if (!entry) {
        std::fputs("quorvane-desktop-file: the path cannot be written to a desktop entry\n",
                   stderr);
        return 1;
    }
    std::fwrite(entry->data(), 1, entry->size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
