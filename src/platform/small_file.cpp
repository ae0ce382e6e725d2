// Reading outside input files with a size cap and no blocking on FIFOs or devices.
#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/core.h>

namespace fw::platform {

SmallFileStatus ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                              std::string& text, std::string& error) {
    text.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once; fstat then refuses it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        error = fmt::format("cannot be opened ({})", std::strerror(e));
        return e == ENOENT ? SmallFileStatus::Missing : SmallFileStatus::Unreadable;
    }
    struct stat info {};
    auto finish = [&](SmallFileStatus status, std::string why) {
        close(fd);
        if (status != SmallFileStatus::Ok) text.clear();
        error = std::move(why);
        return status;
    };
    if (fstat(fd, &info) != 0) return finish(SmallFileStatus::Unreadable, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) {
        return finish(SmallFileStatus::NotAFile,
                      "is not a regular file (a folder, FIFO or device)");
    }
    auto tooLarge = [&](std::size_t size) {
        return finish(SmallFileStatus::TooLarge,
                      fmt::format("is {} bytes, over the limit of {}", size, maxBytes));
    };
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return tooLarge(info.st_size);
    // The size may change while reading; never take more than the cap and one byte.
    text.resize(maxBytes + 1);
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return finish(SmallFileStatus::Unreadable, std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return tooLarge(got);
    text.resize(got);
    return finish(SmallFileStatus::Ok, {});
}

}  // namespace fw::platform
