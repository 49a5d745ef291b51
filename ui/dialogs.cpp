#include "ui/dialogs.h"

#include "ui/qt_text.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace ui {
namespace {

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

std::string QtDialogs::choose_folder(QWidget* parent, const std::string& title, const std::string& initial_dir) {
    return to_std(QFileDialog::getExistingDirectory(parent, qs(title), qs(initial_dir)));
}

std::string QtDialogs::save_file(QWidget* parent, const FileDialogSpec& request) {
    QFileDialog dialog(parent, qs(request.title), qs(request.initial_dir), filter_of(request));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(qs(request.default_suffix));
    if (!request.initial_name.empty()) dialog.selectFile(qs(request.initial_name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return to_std(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

std::string QtDialogs::open_file(QWidget* parent, const FileDialogSpec& request) {
    return to_std(QFileDialog::getOpenFileName(parent, qs(request.title), qs(request.initial_dir), filter_of(request)));
}

}  // namespace ui
