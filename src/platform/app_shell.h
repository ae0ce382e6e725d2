// What the game asks of the app around it: the build's version, and the player's save carried
// to and from a file. The window and the browser each have their own; headless runs have none.
#pragma once

#include <string>
#include <utility>

namespace fw::platform {

class AppShell {
public:
    virtual ~AppShell() = default;
    // As `fillworks --version` prints it; in the browser, as the offline copy's cache names it.
    virtual std::string Version() const = 0;
    // Both finish later (a download, a file picker, a drop on the window) and tell the player
    // how it went through TakeNotice. An import that passes its checks restarts the game on it.
    virtual void ExportSave() = 0;
    virtual void ImportSave() = 0;
    // The latest line for the player about an export or import, handed out once.
    bool TakeNotice(std::string& line) {
        if (!noticeNew_) return false;
        noticeNew_ = false;
        line = notice_;
        return true;
    }

protected:
    void Say(std::string line) {
        notice_ = std::move(line);
        noticeNew_ = true;
    }

private:
    std::string notice_;
    bool noticeNew_ = false;
};

}  // namespace fw::platform
