#pragma once

#include <QListWidget>
#include <QStringList>

namespace varmintix {

// A list box: ordered lines of text, unsorted, each line a fixed height, with no frame and no
// horizontal scroll bar: a line too long for it ends in an ellipsis.
class TListBox : public QListWidget {
    Q_OBJECT

public:
    static constexpr int LineHeight = 16;

    explicit TListBox(QWidget* parent = nullptr);

    QStringList Lines() const;
    void ReplaceLines(const QStringList& lines);
    void InsertLines(int at, const QStringList& lines);
    void DeleteLines(int first, int count);
};

} // namespace varmintix
