/*
 * Shows message boxes, file dialogs, a waiting box and a small form with Qt, and turns what the
 * user did into plain values. Each call blocks its caller until the user is done, though the event
 * loop keeps running meanwhile. Texts pass through qs on their way into Qt, and paths and form
 * fields through to_std on their way out. Giving up is an ordinary result rather than an error,
 * such as false, an empty optional or WaitEnd::cancelled.
 */
#include "ui/dialogs.h"

#include "ui/qt_text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace ui {
namespace {

// Builds Qt's filter form: label "XML" and pattern "*.xml" become "XML (*.xml)". Without a pattern
// the filter is empty and the dialog doesn't narrow the files by name.
QString filter_of(const FileDialogSpec& request) {
    if (request.filter_pattern.empty()) return {};
    return qs(request.filter_label + " (" + request.filter_pattern + ")");
}

}  // namespace

void QtDialogs::info(QWidget* parent, const std::string& title, const std::string& text) {
    QMessageBox::information(parent, qs(title), qs(text));
}

void QtDialogs::error(QWidget* parent, const std::string& title, const std::string& text) {
    QMessageBox::critical(parent, qs(title), qs(text));
}

bool QtDialogs::ask_yes_no(QWidget* parent, const std::string& title, const std::string& text) {
    return QMessageBox::question(parent, qs(title), qs(text), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int QtDialogs::ask_choice(QWidget* parent, const std::string& title, const std::string& text,
                          const std::vector<std::string>& buttons, int default_button) {
    QMessageBox box(QMessageBox::Question, qs(title), qs(text), QMessageBox::NoButton, parent);
    std::vector<QPushButton*> made;
    // The box owns the buttons; `made` keeps them in the caller's order, so the index found below
    // doesn't depend on how the platform arranges them on screen.
    for (const std::string& label : buttons) made.push_back(box.addButton(literal_label(label), QMessageBox::AcceptRole));
    // An index outside the list, such as -1, leaves the default button to Qt.
    if (default_button >= 0 && default_button < static_cast<int>(made.size()))
        box.setDefaultButton(made[static_cast<std::size_t>(default_button)]);
    box.exec();
    // Buttons are compared by pointer, so two with the same label are still told apart.
    const auto it = std::find(made.begin(), made.end(), box.clickedButton());
    return it == made.end() ? -1 : static_cast<int>(it - made.begin());
}

Dialogs::WaitEnd QtDialogs::wait_until(QWidget* parent, const std::string& title, const std::string& text,
                                       const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    // Asked once before anything is built, so a condition that already holds shows no box at all.
    if (ready()) return WaitEnd::ready;
    // A range from 0 to 0 makes the bar a busy indicator, as there is no progress to measure.
    QProgressDialog box(qs(text), QProgressDialog::tr("Cancel"), 0, 0, parent);
    box.setWindowTitle(qs(title));
    box.setWindowModality(Qt::WindowModal);
    box.setMinimumDuration(0);
    QEventLoop loop;
    // Starts as the timeout result, so the deadline branch below has only to leave the loop.
    WaitEnd end = WaitEnd::timed_out;
    QTimer poll;
    const auto until = std::chrono::steady_clock::now() + limit;
    // `ready` comes before the deadline, so a condition met by the last poll still counts as
    // ready. The deadline is looked at once per tick: a limit of 250 ms ends at the poll around
    // 300 ms. The captured locals outlive the calls because loop.exec() holds this function open.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ready()) {
            end = WaitEnd::ready;
            loop.quit();
        } else if (std::chrono::steady_clock::now() >= until) {
            loop.quit();
        }
    });
    QObject::connect(&box, &QProgressDialog::canceled, &loop, [&] {
        end = WaitEnd::cancelled;
        loop.quit();
    });
    poll.start(100);
    box.show();
    // This nested loop handles the program's other events too, so other code can run before the
    // call returns.
    loop.exec();
    return end;
}

std::string QtDialogs::choose_folder(QWidget* parent, const std::string& title, const std::string& initial_dir) {
    return to_std(QFileDialog::getExistingDirectory(parent, qs(title), qs(initial_dir)));
}

std::string QtDialogs::save_file(QWidget* parent, const FileDialogSpec& request) {
    QFileDialog dialog(parent, qs(request.title), qs(request.initial_dir), filter_of(request));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by the dialog when the typed name has no suffix: "ship" becomes "ship.xml" for "xml".
    dialog.setDefaultSuffix(qs(request.default_suffix));
    if (!request.initial_name.empty()) dialog.selectFile(qs(request.initial_name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // Qt separates folders with forward slashes; the caller gets the platform's own separators.
    return to_std(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

std::string QtDialogs::open_file(QWidget* parent, const FileDialogSpec& request) {
    return to_std(QFileDialog::getOpenFileName(parent, qs(request.title), qs(request.initial_dir), filter_of(request)));
}

// Builds the form on the stack and runs it modally. The layouts hand their widgets to the dialog,
// which deletes them when this function returns, so the fields must be read before that.
std::optional<ModExportRequest> QtDialogs::ask_mod_export(QWidget* parent, const ModExportLabels& labels,
                                                          const ModExportRequest& defaults) {
    QDialog dialog(parent);
    dialog.setWindowTitle(qs(labels.title));
    auto* form = new QFormLayout(&dialog);
    auto* folder = new QLineEdit(qs(defaults.mods_folder));
    auto* choose = new QPushButton(literal_label(labels.choose));
    QObject::connect(choose, &QPushButton::clicked, &dialog, [&] {
        // Browsing starts from the path now in the field, including one typed by hand; cancelling
        // leaves that text as it was.
        const QString picked = QFileDialog::getExistingDirectory(&dialog, qs(labels.choose_title), folder->text());
        if (!picked.isEmpty()) folder->setText(picked);
    });
    auto* folder_row = new QHBoxLayout;
    folder_row->addWidget(folder, 1);
    folder_row->addWidget(choose);
    auto* name = new QLineEdit(qs(defaults.name));
    auto* description = new QLineEdit(qs(defaults.description));
    auto* version = new QLineEdit(qs(defaults.version));
    folder->setMinimumWidth(320);
    form->addRow(qs(labels.mods_folder), folder_row);
    form->addRow(qs(labels.name), name);
    form->addRow(qs(labels.description), description);
    form->addRow(qs(labels.version), version);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Spaces at both ends are dropped, and an empty field comes back as an empty string.
    return ModExportRequest{to_std(folder->text().trimmed()), to_std(name->text().trimmed()),
                            to_std(description->text().trimmed()), to_std(version->text().trimmed())};
}

}  // namespace ui
