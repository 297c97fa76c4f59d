/*
 * Builds one fixed palette and puts it on a proxy around a stock Qt style. GamePalette works from
 * general to particular: base colours for all groups, then the disabled exceptions, then a copy of
 * active to inactive.
 */
#include "GameStyle.h"

#include <QStyleFactory>

namespace varmintix {

namespace {

const QColor Grey{0x80, 0x80, 0x80};
const QColor Navy{0x00, 0x00, 0x80};

} // namespace

QPalette GamePalette() {
    // The arguments are window text, button, light, dark, mid, text, bright text, base and window.
    QPalette colours(Qt::black, Silver, Qt::white, Grey, Grey, Qt::black, Qt::white, Qt::white,
                     Silver);
    colours.setColor(QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
    colours.setColor(QPalette::Shadow, Qt::black);
    colours.setColor(QPalette::Highlight, Navy);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::Link, Navy);
    colours.setColor(QPalette::LinkVisited, Navy);
    colours.setColor(QPalette::AlternateBase, Silver);
    colours.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    colours.setColor(QPalette::ToolTipText, Qt::black);
    colours.setColor(QPalette::PlaceholderText, Grey);
    // Must follow the calls above: setColor without a group writes every group and would undo
    // these greys.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        colours.setColor(QPalette::Disabled, role, Grey);
    colours.setColor(QPalette::Disabled, QPalette::Base, Silver);
    colours.setColor(QPalette::Disabled, QPalette::Highlight, Grey);
    // The inactive window looks as the active one: nothing of the game fades with the focus.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        // Copies the active colours, so any change to them belongs before this loop.
        colours.setColor(QPalette::Inactive, r, colours.color(QPalette::Active, r));
    }
    return colours;
}

// The proxy takes ownership of the created style.
GameStyle::GameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

} // namespace varmintix
