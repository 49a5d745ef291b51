#include "ui/dialogs.h"

#include "ui/qt_text.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace ui {
namespace {

QString filter_of(const FileDialogSpec& spec) {
    if (spec.filter_pattern.empty()) return {};
    return qs(spec.filter_label + " (" + spec.filter_pattern + ")");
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

std::string QtDialogs::save_file(QWidget* parent, const FileDialogSpec& spec) {
    QFileDialog dialog(parent, qs(spec.title), qs(spec.initial_dir), filter_of(spec));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(qs(spec.default_suffix));
    if (!spec.initial_name.empty()) dialog.selectFile(qs(spec.initial_name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return to_std(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

std::string QtDialogs::open_file(QWidget* parent, const FileDialogSpec& spec) {
    return to_std(QFileDialog::getOpenFileName(parent, qs(spec.title), qs(spec.initial_dir), filter_of(spec)));
}

}  // namespace ui
