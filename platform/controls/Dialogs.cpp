#include "platform/controls/AlertDialog.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/FileChooser.h"
#include "platform/text/NameBytes.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace platform {

namespace {
DialogResponder* g_responder = nullptr;

QMessageBox::Icon QtIcon(AlertDialog::Icon i) {
    switch (i) {
    case AlertDialog::Icon::Note:
        return QMessageBox::Information;
    case AlertDialog::Icon::Caution:
        return QMessageBox::Warning;
    case AlertDialog::Icon::Question:
        return QMessageBox::Question;
    case AlertDialog::Icon::Stop:
        return QMessageBox::Critical;
    case AlertDialog::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// CR line ends of stored texts show as line ends; bytes of names that are
// not UTF-8 as U+FFFD.
QString Shown(const QString& message) {
    QString text = NameBytes::Shown(message);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Puts a label of the box in a scroll area of that height, in its place.
void ScrollLabel(QMessageBox& box, QGridLayout& grid, QLabel* label, int height, const char* name) {
    const int index = grid.indexOf(label);
    if (index < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid.getItemPosition(index, &row, &column, &rows, &columns);
    grid.removeWidget(label);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QString::fromLatin1(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(label);
    area->setFixedHeight(height);
    area->setMinimumWidth(label->sizeHint().width() + area->verticalScrollBar()->sizeHint().width());
    grid.addWidget(area, row, column, rows, columns);
}

// A message and its explanation taller together than half the screen
// scroll, each in its share, so that the buttons stay on the screen however
// long a report or a text from elsewhere is.
void ScrollLongMessage(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* info = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!label || !grid || !screen) return;
    if (info && info->text().isEmpty()) info = nullptr;
    const int room = screen->availableGeometry().height() / 2;
    const int labelHeight = label->sizeHint().height();
    const int infoHeight = info ? info->sizeHint().height() : 0;
    if (labelHeight + infoHeight <= room) return;
    // The message keeps what it needs up to half the room; the explanation
    // takes the rest.
    const int labelShare = info ? std::min(labelHeight, std::max(room / 2, room - infoHeight)) : room;
    if (labelHeight > labelShare) ScrollLabel(box, *grid, label, labelShare, "rb_msgbox_scroll");
    if (info && infoHeight > room - labelShare)
        ScrollLabel(box, *grid, info, room - labelShare, "rb_msgbox_info_scroll");
}

// "&" shows as itself: the toolkit would take it for an access key.
QString Caption(QString text) {
    return text.replace(u'&', QStringLiteral("&&"));
}

QString StartPath(const FileItem& folder) {
    return folder.IsNull() ? QString() : folder.NativePath();
}

// The toolkit's dialog cannot open a folder whose path is not UTF-8: it
// starts on the nearest one above that it can.
QString ToolkitStart(const FileItem& folder) {
    FileItem f = folder;
    while (!f.IsNull() && NameBytes::CarriesBytes(f.NativePath()))
        f = f.Parent();
    return StartPath(f);
}

// The toolkit's file model writes sizes and dates in the session's locale
// (often C: "KiB", "13 Mar"), not the program's: the chooser's are French.
class FrenchDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && (index.column() == kSize || index.column() == kDate)) {
            const QModelIndex at = mapToSource(index);
            if (index.column() == kDate)
                return QLocale().toString(files->lastModified(at), QLocale::ShortFormat);
            if (!files->isDir(at)) return QLocale().formattedDataSize(files->size(at));
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kSize = 1, kDate = 3;
};

void SpeakFrench(QFileDialog& d) {
    d.setProxyModel(new FrenchDetails(&d));
}

FileItem ChosenItem(const QFileDialog& d) {
    const QStringList files = d.selectedFiles();
    return files.isEmpty() ? FileItem() : FileItem::FromShownPath(files.first());
}
} // namespace

DialogResponder::DialogResponder() : previous_(g_responder) {
    g_responder = this;
}
DialogResponder::~DialogResponder() {
    if (g_responder == this) g_responder = previous_;
}
DialogResponder* DialogResponder::Active() {
    return g_responder;
}

DialogResponder::Answer DialogResponder::Respond(const Shown& s) {
    shown.append(s);
    if (WhileShown) WhileShown(s);
    return answers_.isEmpty() ? DefaultAnswer : answers_.takeFirst();
}

AlertDialog::Button AlertDialog::ShowModal() {
    if (DialogResponder* r = DialogResponder::Active()) {
        DialogResponder::Shown s;
        s.kind = QStringLiteral("AlertDialog");
        s.title = Title;
        s.message = Message;
        s.explanation = Explanation;
        s.icon = IconKind;
        s.buttons << ActionCaption;
        if (!CancelCaption.isEmpty()) s.buttons << CancelCaption;
        if (!AlternateCaption.isEmpty()) s.buttons << AlternateCaption;
        Button b = r->Respond(s).button;
        // A button that is not shown cannot be pressed.
        if ((b == Button::Cancel && CancelCaption.isEmpty()) ||
            (b == Button::Alternate && AlternateCaption.isEmpty()))
            b = Button::None;
        return b;
    }
    QMessageBox box(QtIcon(IconKind), Title, Shown(Message));
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    if (!Explanation.isEmpty()) {
        box.setInformativeText(Shown(Explanation));
        // The toolkit guesses the explanation's format and follows its links:
        // a server's text with markup would show a link that opens a file.
        if (auto* info = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            info->setTextFormat(Qt::PlainText);
            info->setOpenExternalLinks(false);
        }
    }
    QPushButton* action = box.addButton(Caption(ActionCaption), QMessageBox::AcceptRole);
    QPushButton* cancel =
        CancelCaption.isEmpty() ? nullptr : box.addButton(Caption(CancelCaption), QMessageBox::RejectRole);
    QPushButton* alternate = AlternateCaption.isEmpty()
                                 ? nullptr
                                 : box.addButton(Caption(AlternateCaption), QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    if (cancel) box.setEscapeButton(cancel);
    ScrollLongMessage(box);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == action) return Button::Action;
    if (clicked && clicked == cancel) return Button::Cancel;
    if (clicked && clicked == alternate) return Button::Alternate;
    return Button::None;
}

void PlainAlert::Show(const QString& text) {
    if (DialogResponder* r = DialogResponder::Active()) {
        DialogResponder::Shown s;
        s.kind = QStringLiteral("PlainAlert");
        s.message = text;
        s.buttons << QStringLiteral("OK");
        r->Respond(s);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), Shown(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    ScrollLongMessage(box);
    box.exec();
}

FileItem FileChooser::ShowModal() {
    if (DialogResponder* r = DialogResponder::Active()) {
        DialogResponder::Shown s;
        s.kind = QStringLiteral("FileChooser");
        s.title = Title;
        s.prompt = Prompt;
        s.startFolder = StartPath(StartFolder);
        s.filter = Filter;
        return r->Respond(s).item;
    }
    const QString patterns = Filter.trimmed().isEmpty() ? QStringLiteral("*") : Filter.trimmed();
    QFileDialog d(nullptr, Title, ToolkitStart(StartFolder), patterns);
    d.setWindowModality(Qt::ApplicationModal);
    d.setFileMode(QFileDialog::ExistingFile);
    SpeakFrench(d);
    if (!Prompt.isEmpty()) d.setLabelText(QFileDialog::Accept, Prompt);
    return d.exec() == QDialog::Accepted ? ChosenItem(d) : FileItem();
}

FileItem FolderChooser::ShowModal() {
    if (DialogResponder* r = DialogResponder::Active()) {
        DialogResponder::Shown s;
        s.kind = QStringLiteral("FolderChooser");
        s.title = Title;
        s.prompt = Prompt;
        s.startFolder = StartPath(StartFolder);
        return r->Respond(s).item;
    }
    QFileDialog d(nullptr, Title, ToolkitStart(StartFolder));
    d.setWindowModality(Qt::ApplicationModal);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    SpeakFrench(d);
    if (!Prompt.isEmpty()) d.setLabelText(QFileDialog::Accept, Prompt);
    return d.exec() == QDialog::Accepted ? ChosenItem(d) : FileItem();
}

} // namespace platform
