// The browser's shell and store page. Exports download a file; imports open the file picker,
// check the whole file, write it to the database in one transaction and reload the page. The
// picker, the download and a new tab need a user gesture: they are asked for within the frame
// that runs the tap's click, which the browser still counts as the tap's activation.
#pragma once

#include <string>

#include "platform/app_shell.h"
#include "platform/device.h"
#include "platform/preference_store.h"

namespace fw::web {

class WebShell final : public platform::AppShell {
public:
    WebShell(platform::PreferenceStore& prefs, const platform::Clock& clock);
    ~WebShell() override;

    std::string Version() const override;
    void ExportSave() override;
    void ImportSave() override;

    // The text of a picked file; empty when it was taken (the page then reloads), else why
    // not. Valid until the next call.
    const std::string& Import(std::string_view text);
    // The backup file of the save as the game holds it now; valid until the next call.
    const std::string& ExportText();

private:
    platform::PreferenceStore& prefs_;
    const platform::Clock& clock_;
    std::string reply_;
};

class WebStorePage final : public platform::StorePage {
public:
    void Open() override;
};

}  // namespace fw::web
