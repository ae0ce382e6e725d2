// The fillworks program: `play` opens the game, `sim` runs it headless.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    // Number texts follow the user's locale; everything else stays in the C locale.
    std::setlocale(LC_NUMERIC, "");
    fw::platform::InitStderrLog();
    return fw::cli::Run(argc, argv);
}
