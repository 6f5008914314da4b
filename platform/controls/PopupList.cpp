/*
 * Wraps a non-editable Qt combo box as a pop-up list whose rows, selection and fitting size are
 * read and set through the widget. Adding rows never moves the selection. The combo box's
 * currentIndexChanged signal becomes SelectionChanged, so both the program's and the user's
 * choices raise it.
 */
#include "platform/controls/PopupList.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace platform {

static QComboBox* combo(const Control* c) {
    return static_cast<QComboBox*>(c->Widget());
}

// The style draws the chosen row's text one pixel in from each side of the
// edit field, cut where it does not fit.
static QSize fittingSize(const QComboBox* b) {
    // Measures the widest row text, then asks the style for the combo box size around it, frame
    // and arrow included; an empty list gives a content width of 2.
    const QFontMetrics fm(b->font());
    int widest = 0;
    for (int i = 0; i < b->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(b->itemText(i)));
    QStyleOptionComboBox opt;
    opt.initFrom(b);
    opt.editable = false;
    opt.frame = b->hasFrame();
    return b->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(widest + 2, fm.height()), b);
}

PopupList::PopupList(AppWindow* window, Control* parent)
    : Control(window, new QComboBox(), "PopupList", parent) {
    QComboBox* b = combo(this);
    b->setEditable(false);
    QObject::connect(b, &QComboBox::currentIndexChanged, b,
                     [this](int i) { Raise("SelectionChanged", SelectionChanged, *this, int64_t(i)); });
}

void PopupList::AddRow(const QString& text) {
    QComboBox* b = combo(this);
    // Adding to an empty list must not select the row on its own.
    const QSignalBlocker block(b);
    const int before = b->currentIndex();
    b->addItem(text);
    if (before < 0) b->setCurrentIndex(-1);
}

void PopupList::AddRows(const QStringList& texts) {
    for (const QString& t : texts)
        AddRow(t);
}

void PopupList::RemoveAllRows() {
    combo(this)->clear();
}
int64_t PopupList::RowCount() const {
    return combo(this)->count();
}

QString PopupList::RowTextAt(int64_t row) const {
    return row >= 0 && row < RowCount() ? combo(this)->itemText(int(row)) : QString();
}

int64_t PopupList::SelectedRowIndex() const {
    return combo(this)->currentIndex();
}

void PopupList::SetSelectedRowIndex(int64_t row) {
    // -1 is accepted and clears the selection; any other row out of range is ignored.
    if (row < -1 || row >= RowCount()) return;
    combo(this)->setCurrentIndex(int(row));
}

QString PopupList::SelectedRowText() const {
    return combo(this)->currentText();
}

int64_t PopupList::FittingWidth() const {
    return fittingSize(combo(this)).width();
}

int64_t PopupList::FittingHeight() const {
    return fittingSize(combo(this)).height();
}

} // namespace platform
