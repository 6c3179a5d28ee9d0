#include "app/QtPanels.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "main_window/kit/Retranslation.h"
#include "records/Localization.h"

namespace korvane {

namespace {

QStringList withPatterns(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns.append(QStringLiteral("*.") + extension);
    }
    return patterns;
}

// The non-native dialog has no place for a message, so it gets a line of its own below.
void addMessage(QFileDialog& dialog, const QString& message) {
    if (message.isEmpty()) {
        return;
    }
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) {
        return;
    }
    auto* label = new QLabel(message, &dialog);
    label->setObjectName(QStringLiteral("panelMessage"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
}

// What the filter calls a type; the three kinds of text are one name to the user.
QString typeName(ContentType type) {
    switch (type) {
        case ContentType::pdf:
            return QStringLiteral("PDF");
        case ContentType::image:
            return localized("画像");
        case ContentType::plainText:
        case ContentType::commaSeparatedText:
        case ContentType::tabSeparatedText:
            return localized("テキスト");
        case ContentType::vastrelBackup:
            return localized("バックアップ");
    }
    return {};
}

void applyFilters(QFileDialog& dialog, const QList<ContentType>& types) {
    const QString filter = QtPanels::nameFilter(types);
    if (!filter.isEmpty()) {
        dialog.setNameFilter(filter);
    }
}

}  // namespace

QtPanels::QtPanels(std::function<QWidget*()> parent) : m_parent(std::move(parent)) {}

QWidget* QtPanels::parentWidget() const {
    return m_parent ? m_parent() : QApplication::activeWindow();
}

QStringList QtPanels::extensions(ContentType type) {
    switch (type) {
        case ContentType::pdf:
            return {QStringLiteral("pdf")};
        case ContentType::image:
            return {QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                    QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tif"),
                    QStringLiteral("tiff"), QStringLiteral("webp"), QStringLiteral("gif"),
                    QStringLiteral("bmp")};
        case ContentType::plainText:
            return {QStringLiteral("txt"), QStringLiteral("text")};
        case ContentType::commaSeparatedText:
            return {QStringLiteral("csv")};
        case ContentType::tabSeparatedText:
            return {QStringLiteral("tsv")};
        case ContentType::vastrelBackup:
            return {QStringLiteral("vastrelbackup")};
    }
    return {};
}

QStringList QtPanels::namePatterns(const QList<ContentType>& types) {
    QStringList patterns;
    for (ContentType type : types) {
        for (const QString& pattern : withPatterns(extensions(type))) {
            // Both cases, since the dialog's matching follows the file system's.
            for (const QString& form : {pattern, pattern.toUpper()}) {
                if (!patterns.contains(form)) {
                    patterns.append(form);
                }
            }
        }
    }
    return patterns;
}

QString QtPanels::nameFilter(const QList<ContentType>& types) {
    const QStringList patterns = namePatterns(types);
    if (patterns.isEmpty()) {
        return {};
    }
    QStringList names;
    for (ContentType type : types) {
        const QString name = typeName(type);
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    return names.join(localized("・")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

QString QtPanels::withExtension(const QString& path, const QList<ContentType>& types) {
    if (types.isEmpty()) {
        return path;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (ContentType type : types) {
        if (extensions(type).contains(suffix)) {
            return path;
        }
    }
    return path + QLatin1Char('.') + extensions(types.first()).first();
}

qsizetype QtPanels::escapeButtonIndex(const QStringList& buttonTitles) {
    const qsizetype cancel = buttonTitles.indexOf(localized("キャンセル"));
    return cancel >= 0 ? cancel : buttonTitles.size() - 1;
}

std::optional<QList<QUrl>> QtPanels::runOpenPanel(const OpenPanelRequest& request) {
    QFileDialog dialog(parentWidget(), request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.canChooseFiles && request.canChooseDirectories) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
        applyFilters(dialog, request.allowedContentTypes);
    }
    dialog.setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    addMessage(dialog, request.message);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedUrls();
}

std::optional<QUrl> QtPanels::runSavePanel(const SavePanelRequest& request) {
    QFileDialog dialog(parentWidget(), request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    applyFilters(dialog, request.allowedContentTypes);
    dialog.selectFile(request.proposedFileName);
    addMessage(dialog, request.message);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(
        withExtension(dialog.selectedFiles().first(), request.allowedContentTypes));
}

int QtPanels::runAlert(const AlertRequest& request) {
    QMessageBox box(parentWidget());
    // Untitled, the box would take the program's file name.
    box.setWindowTitle(localized("コルヴァーネ"));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(request.messageText);
    box.setInformativeText(request.informativeText);
    // Qt 6.4 leaves the informative label to guess its format and to open links.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        informative->setOpenExternalLinks(false);
    }
    QStringList titles = request.buttonTitles;
    if (titles.isEmpty()) {
        titles.append(QStringLiteral("OK"));
    }
    QList<QPushButton*> buttons;
    for (const QString& title : titles) {
        buttons.append(box.addButton(withoutMnemonic(title), QMessageBox::ActionRole));
    }
    const qsizetype escape = escapeButtonIndex(titles);
    box.setDefaultButton(buttons.first());
    box.setEscapeButton(buttons.at(escape));
    box.exec();
    const qsizetype clicked = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return firstButtonResponse + static_cast<int>(clicked >= 0 ? clicked : escape);
}

}  // namespace korvane
