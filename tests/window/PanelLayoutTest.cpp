/*
 * Checks how the overlay panels are put together: frames, colours, sizes and texts, the tie
 * between each option field and the game's options, the default buttons and the score list. The
 * fixture builds the panels right after the window opens and leaves them hidden, so the checks
 * read widget properties and geometry rather than a picture of the screen. The check mark test
 * compares icon pixels instead. The list test opens a second window, because the profile must be
 * written before the window that reads it is made, and then opens the panel with a button press.
 */
#include "WindowFixture.h"

#include "ListBox.h"
#include "SpinEdit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace varmintix::testing {
namespace {

// About the panels themselves, made as their first opening makes them.
class PanelLayout : public WindowTest {
protected:
    // The base SetUp has to come first, since it makes the window that the panels are built on. A
    // test that calls OpenWindow() again gets a window without this step and must open or build
    // the panels itself.
    void SetUp() override {
        WindowTest::SetUp();
        window->BuildOverlayPanels();
    }
};

// isVisibleTo() asks whether a widget would show if the given ancestor did. For AddPnl that
// matters: its parent is hidden here, so isVisible() would be false whatever AddPnl's own state.
TEST_F(PanelLayout, OverlayPanelsAreBlackFramedBoxesHiddenAtStart) {
    for (TPanel* panel : {window->SetUpPnl, window->RecordPnl}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        EXPECT_EQ(panel->parentWidget(), window.get());
        EXPECT_FALSE(panel->isVisibleTo(window.get()));
        EXPECT_EQ(panel->Colour(), QColor(Qt::black));
        EXPECT_EQ(panel->OuterBevel(), TPanel::Bevel::Raised);
        EXPECT_EQ(panel->InnerBevel(), TPanel::Bevel::Lowered);
        EXPECT_EQ(panel->BevelWidth(), 2);
        EXPECT_TRUE(panel->HasSingleBorder());
    }
    EXPECT_FALSE(window->AddPnl->isVisibleTo(window->RecordPnl));
    EXPECT_EQ(window->AddPnl->Colour(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(window->AddPnl->OuterBevel(), TPanel::Bevel::Raised);
    EXPECT_EQ(window->AddPnl->InnerBevel(), TPanel::Bevel::None);
    EXPECT_FALSE(window->AddPnl->HasSingleBorder());
}

TEST_F(PanelLayout, OptionFieldsStandBesideTheirLabelsInOptionOrder) {
    struct Row {
        TSpinEdit* spin;
        QLabel* label;
        const char* caption;
        const char* id;
    };
    // The rows stand in option order, not in the order of the label numbers: row i is matched
    // below with OptionSpins()[i] and with option index i, so a new option needs its row at the
    // same place.
    const TVorlanDogWindow& w = *window;
    const std::array rows{
        Row{w.MaxDogScoreSpin, w.Label3, "Maximum Possible Score Per Dog", "1"},
        Row{w.NumDogsSpin, w.Label1, "Number of Dogs in Colony", "2"},
        Row{w.NumShotsSpin, w.Label2, "Number of Shots in Gun", "3"},
        Row{w.EscapeSpin, w.Label5, "Escaped Dog Penalty", "4"},
        Row{w.MissedSpin, w.Label6, "Missed Shot Penalty", "5"},
        Row{w.GameSpeedSpin, w.Label4, "Game Speed", "6"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(window->OptionSpins()[i], row.spin);
        EXPECT_EQ(row.spin->Hint(), row.id);
        // The addresses are compared, not the values: the spin edit must work on the window's own
        // option field, and a copy holding an equal number would fail.
        EXPECT_EQ(&row.spin->Field(), &window->Options().Field(GameOptions::Index(i)));
        EXPECT_EQ(row.spin->size(), QSize(45, 26));
        EXPECT_EQ(row.label->text(), row.caption);
        EXPECT_EQ(row.label->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Centres may differ by up to 3 pixels, as label and field differ in height. geometry()
        // counts from the parent, so the comparison holds only while both have the same parent.
        EXPECT_LT(std::abs(row.label->geometry().center().y() - row.spin->geometry().center().y()),
                  4)
            << "label and field on one line";
    }
}

// The panel fonts are narrower than the window's, so every text fits its place whole.
TEST_F(PanelLayout, EveryPanelTextFitsItsPlace) {
    // Label13 is left out of the loop because it wraps: its text is wider than one line, so it is
    // measured separately below.
    const TVorlanDogWindow& w = *window;
    for (QLabel* label : {w.Label1, w.Label2, w.Label3, w.Label4, w.Label5, w.Label6, w.Label8}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
        EXPECT_LE(metrics.height(), label->height());
        const auto* panel = qobject_cast<const TPanel*>(label->parentWidget());
        ASSERT_NE(panel, nullptr);
        // The frame is the border plus two bevels, outer and inner. With a border of 3 and bevels
        // of 2 the inset is 7, so on a panel 200 wide a label may reach column 192 at most, as
        // right() is the last column inside the label.
        const int inset = panel->BorderWidth() + 2 * panel->BevelWidth();
        EXPECT_LE(label->geometry().right(), panel->width() - 1 - inset) << "over the frame";
    }
    const QFontMetrics metrics(w.Label13->font());
    // Wrapping at the label's width lets the text grow only downwards, so the height of the
    // resulting rectangle tells whether the last line still fits.
    const QRect wrapped =
        metrics.boundingRect(QRect(QPoint(0, 0), w.Label13->size()),
                             int(Qt::AlignCenter | Qt::TextWordWrap), w.Label13->text());
    EXPECT_LE(wrapped.height(), w.Label13->height());
    EXPECT_TRUE(w.Label13->wordWrap());
    EXPECT_EQ(w.Label13->size(), QSize(139, 85));
    EXPECT_EQ(w.Label13->text(), "Your Score For Each Dog is Based on How Long the Dog was "
                                 "Visible When You Shot Him.");
    EXPECT_EQ(w.Label8->text(), "All Time High Scores");
}

TEST_F(PanelLayout, TheThreeCheckMarkButtonsAreTheDefaultButtons) {
    struct Button {
        TBitBtn* button;
        const char* caption;
    };
    const std::array checks{Button{window->SetUpDone, "OK"}, Button{window->HighScoreDone, "OK"},
                            Button{window->AddHighScore, "Add"}};
    for (const Button& b : checks) {
        SCOPED_TRACE(b.button->objectName().toStdString());
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_TRUE(b.button->isDefault());
        EXPECT_FALSE(b.button->icon().isNull());
        EXPECT_EQ(b.button->size(), QSize(69, 33));
    }
    // The order counts too, since whole arrays are compared.
    EXPECT_EQ(window->DefaultButtons(),
              (std::array{window->SetUpDone, window->HighScoreDone, window->AddHighScore}));
    for (TBitBtn* other : window->Panel1->findChildren<TBitBtn*>())
        EXPECT_FALSE(other->isDefault()) << other->objectName().toStdString();
}

// Each shows the check mark, and its greyed copy from the same picture while disabled.
TEST_F(PanelLayout, TheCheckMarkButtonsShowTheGreyedCheckWhenDisabled) {
    // All pictures are brought to one format, because QImage treats images of different formats as
    // unequal even when they look alike.
    const QImage both =
        assets::CheckMarkPicture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The picture holds two glyphs side by side, the normal one on the left and the greyed one on
    // the right, so a picture 36 wide would give glyphs 18 wide.
    const QSize glyph(both.width() / 2, both.height());
    const QImage check = both.copy(QRect(QPoint(0, 0), glyph));
    const QImage greyed = both.copy(QRect(QPoint(glyph.width(), 0), glyph));
    // If both halves were equal, the checks below could not tell an icon that switches its glyph
    // from one that does not.
    ASSERT_NE(check, greyed);
    for (TBitBtn* button : window->DefaultButtons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Without a picture for the disabled mode QIcon makes a greyed one of its own, so only an
        // exact match with the right half shows that the supplied copy is used.
        const auto shown = [&](QIcon::Mode mode) {
            return button->icon()
                .pixmap(glyph, mode)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        EXPECT_EQ(button->iconSize(), glyph);
        EXPECT_EQ(shown(QIcon::Normal), check);
        EXPECT_EQ(shown(QIcon::Disabled), greyed);
    }
}

TEST_F(PanelLayout, TheListIsRedOnBlackInLinesSixteenPixelsHigh) {
    WriteProfile("[High Scores]\n812 Ace=\n640 Rookie=\n");
    OpenWindow();
    Press(window->Scores);
    TListBox* list = window->ScoreList;
    EXPECT_EQ(list->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_FALSE(list->isSortingEnabled());
    ASSERT_EQ(list->count(), 3);
    for (int i = 0; i < list->count(); ++i) {
        const QRect line = list->visualItemRect(list->item(i));
        EXPECT_EQ(line.height(), TListBox::LineHeight);
        EXPECT_EQ(line.top(), i * TListBox::LineHeight);
    }
    EXPECT_EQ(window->Edit1->text(), "Quib");
    EXPECT_EQ(window->Edit1->size(), QSize(121, 24));
}

} // namespace
} // namespace varmintix::testing
