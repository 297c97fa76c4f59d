/*
 * Wraps QListWidget so that callers deal in plain strings and row numbers, while a delegate fixes
 * the height of each row.
 */
#include "ListBox.h"

#include <QStyledItemDelegate>

#include <memory>

namespace varmintix {

namespace {

class FixedLineHeight final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width still follows the text; only the height is overridden.
        return {QStyledItemDelegate::sizeHint(option, index).width(), TListBox::LineHeight};
    }
};

} // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    setFrameShape(QFrame::NoFrame);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view does not own its delegate, so the list is made its parent to free it.
    setItemDelegate(new FixedLineHeight(this));
}

QStringList TListBox::Lines() const {
    QStringList lines;
    lines.reserve(count());
    for (int i = 0; i < count(); ++i)
        lines.append(item(i)->text());
    return lines;
}

void TListBox::ReplaceLines(const QStringList& lines) {
    clear();
    addItems(lines);
}

void TListBox::InsertLines(int at, const QStringList& lines) {
    insertItems(at, lines);
}

void TListBox::DeleteLines(int first, int count) {
    // Rows move up after each removal, so the same index serves throughout: first 2, count 3
    // removes old rows 2, 3 and 4. takeItem hands over ownership, hence the unique_ptr.
    for (int i = 0; i < count; ++i)
        std::unique_ptr<QListWidgetItem> gone(takeItem(first));
}

} // namespace varmintix
