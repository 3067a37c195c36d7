#include "Appearance.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QProxyStyle>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

// The form puts the first row of a group box's labels just below the title,
// as on Windows, where the title sits on the frame line. Styles that draw the
// title above the frame (Fusion) would run the line through those labels, so
// the frame is drawn through the middle of the title here, broken around it.
class GroupBoxTitleOnFrameStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control == CC_GroupBox && sub == SC_GroupBoxLabel && rect.left() < kTitleIndent)
            rect.moveLeft(kTitleIndent);
        return rect;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !group || !(group->subControls & SC_GroupBoxFrame)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
        const int top = group->text.isEmpty() ? 0 : title.center().y();

        painter->save();
        QRegion clip(group->rect);
        if (!group->text.isEmpty())
            clip -= title.adjusted(-3, 0, 1, 0);
        painter->setClipRegion(clip);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(group->palette.color(QPalette::Mid));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(group->rect.adjusted(0, top, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();

        QStyleOptionGroupBox rest = *group;
        rest.subControls &= ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }

private:
    static constexpr int kTitleIndent = 8;
};

// Windows' own styles put the title on the frame line already; Fusion and
// the Linux desktops' styles draw it above the frame. Qt 6.7 and later add
// windows11, derived from windowsvista (the form test checks the drawn titles).
bool StyleDrawsGroupBoxTitleOnFrame(const QStyle& style)
{
    const QString name = style.name().toLower();
    return name == QLatin1String("windows") || name == QLatin1String("windowsvista") ||
           name == QLatin1String("windows11");
}

}  // namespace

void InstallAppearance()
{
    // The form is drawn in Tahoma. Where Tahoma is missing (most Linux
    // desktops) Qt would fall back to a wider face and cut captions short, so
    // name faces of close width for it; the Linux package depends on one of
    // them. (Liberation Sans has Arial's widths.)
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans")});
    if (!StyleDrawsGroupBoxTitleOnFrame(*QApplication::style()))
        QApplication::setStyle(new GroupBoxTitleOnFrameStyle);
}
