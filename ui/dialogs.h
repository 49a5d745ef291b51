#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace ui {

// What a file dialog shows. Empty fields take the dialog's own defaults.
struct FileDialogSpec {
    std::string title;
    std::string initial_dir;
    std::string initial_name;
    std::string default_suffix;  // without the point, e.g. "xml"
    std::string filter_label;    // e.g. "XML"
    std::string filter_pattern;  // e.g. "*.xml"
};

// What the export asks for: the game's mods folder and the mod's name, short
// description and version. The labels are in the window's language.
struct ModExportRequest {
    std::string mods_folder;
    std::string name;
    std::string description;
    std::string version;
};
struct ModExportLabels {
    std::string title, mods_folder, name, description, version, choose, choose_title;
};

// Every message box and file dialog of the window goes through here, so tests can
// answer them. Texts are UTF-8.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void info(QWidget* parent, const std::string& title, const std::string& text) = 0;
    virtual void error(QWidget* parent, const std::string& title, const std::string& text) = 0;
    // True for yes.
    virtual bool ask_yes_no(QWidget* parent, const std::string& title, const std::string& text) = 0;
    // The index of the button chosen among `buttons` (labels in the window's language),
    // or -1 when the box was closed without one; `default_button` is the one Enter takes.
    virtual int ask_choice(QWidget* parent, const std::string& title, const std::string& text,
                           const std::vector<std::string>& buttons, int default_button) = 0;
    // Shows `text` with a cancel button while the window goes on, asking `ready` every
    // tenth of a second, until it says yes, the user cancels or `limit` passes.
    enum class WaitEnd { ready, cancelled, timed_out };
    virtual WaitEnd wait_until(QWidget* parent, const std::string& title, const std::string& text,
                               const std::function<bool()>& ready, std::chrono::milliseconds limit) = 0;
    // The chosen folder, or "" when cancelled.
    virtual std::string choose_folder(QWidget* parent, const std::string& title, const std::string& initial_dir) = 0;
    // The chosen path, or "" when cancelled.
    virtual std::string save_file(QWidget* parent, const FileDialogSpec& request) = 0;
    virtual std::string open_file(QWidget* parent, const FileDialogSpec& request) = 0;
    // The filled-in form, starting from `defaults`, or nullopt when cancelled.
    virtual std::optional<ModExportRequest> ask_mod_export(QWidget* parent, const ModExportLabels& labels,
                                                           const ModExportRequest& defaults) = 0;
};

// The real boxes and dialogs of the platform.
class QtDialogs : public Dialogs {
public:
    void info(QWidget* parent, const std::string& title, const std::string& text) override;
    void error(QWidget* parent, const std::string& title, const std::string& text) override;
    bool ask_yes_no(QWidget* parent, const std::string& title, const std::string& text) override;
    int ask_choice(QWidget* parent, const std::string& title, const std::string& text,
                   const std::vector<std::string>& buttons, int default_button) override;
    WaitEnd wait_until(QWidget* parent, const std::string& title, const std::string& text,
                       const std::function<bool()>& ready, std::chrono::milliseconds limit) override;
    std::string choose_folder(QWidget* parent, const std::string& title, const std::string& initial_dir) override;
    std::string save_file(QWidget* parent, const FileDialogSpec& request) override;
    std::string open_file(QWidget* parent, const FileDialogSpec& request) override;
    std::optional<ModExportRequest> ask_mod_export(QWidget* parent, const ModExportLabels& labels,
                                                   const ModExportRequest& defaults) override;
};

}  // namespace ui
