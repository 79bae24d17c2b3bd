#pragma once

#include "core/theme/theme_data.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>

class ThemeNotifier;

// The window theme (`themeDataProvider` of the registry): toThemeData of the appearance
// holder's state, recomputed on every change of that state. value() is that theme, and
// valueChanged() is emitted synchronously with each change of the appearance.
//
// QML reads the theme through the singleton `Theme`: every colour role of the Material 3
// scheme, the font and the metrics of the shared controls, as read-only properties that
// all notify changed(). Those properties show the theme on screen, which follows value()
// with an animated transition: on each change it moves from the theme on screen to the
// new one over transitionDuration() (200 ms, linear; colours per channel, lengths
// linearly, other values switch at once), driven by a QVariantAnimation that emits
// changed() on every frame. A change during a transition starts from what is on screen.
// A duration of 0 makes the properties jump at once, which tests use.
class ThemeDataProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor primaryFixed READ primaryFixed NOTIFY changed)
    Q_PROPERTY(QColor primaryFixedDim READ primaryFixedDim NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryFixed READ onPrimaryFixed NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryFixedVariant READ onPrimaryFixedVariant NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondaryFixed READ secondaryFixed NOTIFY changed)
    Q_PROPERTY(QColor secondaryFixedDim READ secondaryFixedDim NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryFixed READ onSecondaryFixed NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryFixedVariant READ onSecondaryFixedVariant NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY changed)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor tertiaryFixed READ tertiaryFixed NOTIFY changed)
    Q_PROPERTY(QColor tertiaryFixedDim READ tertiaryFixedDim NOTIFY changed)
    Q_PROPERTY(QColor onTertiaryFixed READ onTertiaryFixed NOTIFY changed)
    Q_PROPERTY(QColor onTertiaryFixedVariant READ onTertiaryFixedVariant NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY changed)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY changed)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY changed)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY changed)
    Q_PROPERTY(QColor onInverseSurface READ onInverseSurface NOTIFY changed)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY changed)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY changed)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY changed)
    Q_PROPERTY(QColor cardShadowColor READ cardShadowColor NOTIFY changed)
    Q_PROPERTY(qreal cardElevation READ cardElevation NOTIFY changed)
    Q_PROPERTY(qreal cardRadius READ cardRadius NOTIFY changed)
    Q_PROPERTY(QColor cardBorderColor READ cardBorderColor NOTIFY changed)
    Q_PROPERTY(qreal cardBorderWidth READ cardBorderWidth NOTIFY changed)
    Q_PROPERTY(qreal cardMarginHorizontal READ cardMarginHorizontal NOTIFY changed)
    Q_PROPERTY(qreal cardMarginVertical READ cardMarginVertical NOTIFY changed)
    // Control density in steps (negative is denser); each step is 4 logical pixels of
    // control size, given ready to add by the two adjustments.
    Q_PROPERTY(qreal densityHorizontal READ densityHorizontal NOTIFY changed)
    Q_PROPERTY(qreal densityVertical READ densityVertical NOTIFY changed)
    Q_PROPERTY(qreal densityWidthAdjustment READ densityWidthAdjustment NOTIFY changed)
    Q_PROPERTY(qreal densityHeightAdjustment READ densityHeightAdjustment NOTIFY changed)
    Q_PROPERTY(QColor appBarColor READ appBarColor NOTIFY changed)
    Q_PROPERTY(QColor appBarForeground READ appBarForeground NOTIFY changed)
    Q_PROPERTY(qreal appBarElevation READ appBarElevation NOTIFY changed)
    Q_PROPERTY(bool appBarCenterTitle READ appBarCenterTitle NOTIFY changed)
    Q_PROPERTY(QColor fabColor READ fabColor NOTIFY changed)
    Q_PROPERTY(QColor fabForeground READ fabForeground NOTIFY changed)
    Q_PROPERTY(qreal fabElevation READ fabElevation NOTIFY changed)
    Q_PROPERTY(qreal fabRadius READ fabRadius NOTIFY changed)
    Q_PROPERTY(QColor filledButtonColor READ filledButtonColor NOTIFY changed)
    Q_PROPERTY(QColor filledButtonForeground READ filledButtonForeground NOTIFY changed)
    Q_PROPERTY(qreal filledButtonElevation READ filledButtonElevation NOTIFY changed)
    Q_PROPERTY(qreal filledButtonPaddingHorizontal READ filledButtonPaddingHorizontal NOTIFY changed)
    Q_PROPERTY(qreal filledButtonPaddingVertical READ filledButtonPaddingVertical NOTIFY changed)
    Q_PROPERTY(qreal filledButtonRadius READ filledButtonRadius NOTIFY changed)
    Q_PROPERTY(QColor textButtonForeground READ textButtonForeground NOTIFY changed)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY changed)
    Q_PROPERTY(bool inputFilled READ inputFilled NOTIFY changed)
    Q_PROPERTY(QColor inputFillColor READ inputFillColor NOTIFY changed)
    Q_PROPERTY(qreal inputRadius READ inputRadius NOTIFY changed)
    // "fadeUpwards", "zoom" or "horizontalSlide".
    Q_PROPERTY(QString pageTransition READ pageTransition NOTIFY changed)
    // Roles of our own beside the scheme: the background behind the pages' cards, the
    // surface of popups (menus, dialogs, drop-down lists), the three task statuses, the
    // colour of destructive actions, and the success and failure colours of messages.
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY changed)
    Q_PROPERTY(QColor popupSurface READ popupSurface NOTIFY changed)
    Q_PROPERTY(QColor statusCompleted READ statusCompleted CONSTANT)
    Q_PROPERTY(QColor statusInProgress READ statusInProgress CONSTANT)
    Q_PROPERTY(QColor statusPending READ statusPending CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    // The slate track under progress bars; on dark cards a lighter tone of the same slate,
    // as the light mode's one would vanish there.
    Q_PROPERTY(QColor progressTrack READ progressTrack NOTIFY changed)
    // Fills under white text. In light mode the scheme's primary and error roles; in dark
    // mode those roles are pale tones white cannot be read on, so the appearance's own
    // colour and a strong red take their place.
    Q_PROPERTY(QColor strongFill READ strongFill NOTIFY changed)
    Q_PROPERTY(QColor strongDangerFill READ strongDangerFill NOTIFY changed)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor failure READ failure CONSTANT)

public:
    static constexpr int kDefaultTransitionMs = 200;

    // `appearance` must not be null: its state is read while the members are initialised. It is
    // not owned and the pointer is not kept; a connection carries later changes. The theme of the
    // moment becomes target, start and shown theme together, so construction plays no transition
    // and emits neither signal.
    explicit ThemeDataProvider(ThemeNotifier* appearance, QObject* parent = nullptr);

    // The theme of the current appearance.
    const ThemeData& value() const { return m_target; }
    // The theme on screen: value(), or a step of the transition towards it.
    const ThemeData& shown() const { return m_shown; }

    int transitionDuration() const { return m_transitionMs; }
    // Takes effect with the next change of the appearance: the animation gets its duration when it
    // starts, so a running one keeps the old length. With 0 or a negative number the next change
    // jumps straight to the target without starting the animation.
    void setTransitionDuration(int milliseconds) { m_transitionMs = milliseconds; }

    bool isDark() const { return m_shown.isDark; }
    QString fontFamily() const { return m_shown.fontFamily; }
    QColor primary() const { return role(material::ColorRole::Primary); }
    QColor onPrimary() const { return role(material::ColorRole::OnPrimary); }
    QColor primaryContainer() const { return role(material::ColorRole::PrimaryContainer); }
    QColor onPrimaryContainer() const { return role(material::ColorRole::OnPrimaryContainer); }
    QColor primaryFixed() const { return role(material::ColorRole::PrimaryFixed); }
    QColor primaryFixedDim() const { return role(material::ColorRole::PrimaryFixedDim); }
    QColor onPrimaryFixed() const { return role(material::ColorRole::OnPrimaryFixed); }
    QColor onPrimaryFixedVariant() const { return role(material::ColorRole::OnPrimaryFixedVariant); }
    QColor secondary() const { return role(material::ColorRole::Secondary); }
    QColor onSecondary() const { return role(material::ColorRole::OnSecondary); }
    QColor secondaryContainer() const { return role(material::ColorRole::SecondaryContainer); }
    QColor onSecondaryContainer() const { return role(material::ColorRole::OnSecondaryContainer); }
    QColor secondaryFixed() const { return role(material::ColorRole::SecondaryFixed); }
    QColor secondaryFixedDim() const { return role(material::ColorRole::SecondaryFixedDim); }
    QColor onSecondaryFixed() const { return role(material::ColorRole::OnSecondaryFixed); }
    QColor onSecondaryFixedVariant() const { return role(material::ColorRole::OnSecondaryFixedVariant); }
    QColor tertiary() const { return role(material::ColorRole::Tertiary); }
    QColor onTertiary() const { return role(material::ColorRole::OnTertiary); }
    QColor tertiaryContainer() const { return role(material::ColorRole::TertiaryContainer); }
    QColor onTertiaryContainer() const { return role(material::ColorRole::OnTertiaryContainer); }
    QColor tertiaryFixed() const { return role(material::ColorRole::TertiaryFixed); }
    QColor tertiaryFixedDim() const { return role(material::ColorRole::TertiaryFixedDim); }
    QColor onTertiaryFixed() const { return role(material::ColorRole::OnTertiaryFixed); }
    QColor onTertiaryFixedVariant() const { return role(material::ColorRole::OnTertiaryFixedVariant); }
    QColor error() const { return role(material::ColorRole::Error); }
    QColor onError() const { return role(material::ColorRole::OnError); }
    QColor errorContainer() const { return role(material::ColorRole::ErrorContainer); }
    QColor onErrorContainer() const { return role(material::ColorRole::OnErrorContainer); }
    QColor background() const { return role(material::ColorRole::Background); }
    QColor onBackground() const { return role(material::ColorRole::OnBackground); }
    QColor surface() const { return role(material::ColorRole::Surface); }
    QColor onSurface() const { return role(material::ColorRole::OnSurface); }
    QColor surfaceDim() const { return role(material::ColorRole::SurfaceDim); }
    QColor surfaceBright() const { return role(material::ColorRole::SurfaceBright); }
    QColor surfaceContainerLowest() const { return role(material::ColorRole::SurfaceContainerLowest); }
    QColor surfaceContainerLow() const { return role(material::ColorRole::SurfaceContainerLow); }
    QColor surfaceContainer() const { return role(material::ColorRole::SurfaceContainer); }
    QColor surfaceContainerHigh() const { return role(material::ColorRole::SurfaceContainerHigh); }
    QColor surfaceContainerHighest() const { return role(material::ColorRole::SurfaceContainerHighest); }
    QColor surfaceVariant() const { return role(material::ColorRole::SurfaceVariant); }
    QColor onSurfaceVariant() const { return role(material::ColorRole::OnSurfaceVariant); }
    QColor outline() const { return role(material::ColorRole::Outline); }
    QColor outlineVariant() const { return role(material::ColorRole::OutlineVariant); }
    QColor shadow() const { return role(material::ColorRole::Shadow); }
    QColor scrim() const { return role(material::ColorRole::Scrim); }
    QColor inverseSurface() const { return role(material::ColorRole::InverseSurface); }
    QColor onInverseSurface() const { return role(material::ColorRole::OnInverseSurface); }
    QColor inversePrimary() const { return role(material::ColorRole::InversePrimary); }
    QColor surfaceTint() const { return role(material::ColorRole::SurfaceTint); }
    QColor cardColor() const { return QColor::fromRgba(m_shown.cardColor); }
    QColor cardShadowColor() const { return QColor::fromRgba(m_shown.cardShadowColor); }
    qreal cardElevation() const { return m_shown.cardElevation; }
    qreal cardRadius() const { return m_shown.cardRadius; }
    QColor cardBorderColor() const { return QColor::fromRgba(m_shown.cardBorderColor); }
    qreal cardBorderWidth() const { return m_shown.cardBorderWidth; }
    qreal cardMarginHorizontal() const { return m_shown.cardMarginHorizontal; }
    qreal cardMarginVertical() const { return m_shown.cardMarginVertical; }
    qreal densityHorizontal() const { return m_shown.density.horizontal; }
    qreal densityVertical() const { return m_shown.density.vertical; }
    qreal densityWidthAdjustment() const { return m_shown.density.horizontal * 4.0; }
    qreal densityHeightAdjustment() const { return m_shown.density.vertical * 4.0; }
    QColor appBarColor() const { return QColor::fromRgba(m_shown.appBarBackground); }
    QColor appBarForeground() const { return QColor::fromRgba(m_shown.appBarForeground); }
    qreal appBarElevation() const { return m_shown.appBarElevation; }
    bool appBarCenterTitle() const { return m_shown.appBarCenterTitle; }
    QColor fabColor() const { return QColor::fromRgba(m_shown.fabBackground); }
    QColor fabForeground() const { return QColor::fromRgba(m_shown.fabForeground); }
    qreal fabElevation() const { return m_shown.fabElevation; }
    qreal fabRadius() const { return m_shown.fabRadius; }
    QColor filledButtonColor() const { return QColor::fromRgba(m_shown.filledButtonBackground); }
    QColor filledButtonForeground() const { return QColor::fromRgba(m_shown.filledButtonForeground); }
    qreal filledButtonElevation() const { return m_shown.filledButtonElevation; }
    qreal filledButtonPaddingHorizontal() const { return m_shown.filledButtonPaddingHorizontal; }
    qreal filledButtonPaddingVertical() const { return m_shown.filledButtonPaddingVertical; }
    qreal filledButtonRadius() const { return m_shown.filledButtonRadius; }
    QColor textButtonForeground() const { return QColor::fromRgba(m_shown.textButtonForeground); }
    QColor iconColor() const { return QColor::fromRgba(m_shown.iconColor); }
    bool inputFilled() const { return m_shown.inputFilled; }
    QColor inputFillColor() const { return QColor::fromRgba(m_shown.inputFillColor); }
    qreal inputRadius() const { return m_shown.inputRadius; }
    QString pageTransition() const;

    // Text readable on a background: `colour` of the same hue, darkened (or lightened) until
    // it reaches 4.5:1 against `against`, the WCAG level for text. Used the other way round
    // it gives a fill white text can be read on: withContrast(fill, "white").
    static constexpr double kTextContrast = 4.5;
    Q_INVOKABLE QColor withContrast(const QColor& colour, const QColor& against) const;

    QColor pageBackground() const { return QColor::fromRgb(m_shown.isDark ? 0x121212 : 0xFAFAFA); }
    QColor popupSurface() const { return m_shown.isDark ? QColor::fromRgb(0x2C2C2E) : surface(); }
    QColor statusCompleted() const { return QColor::fromRgb(0x10B981); }
    QColor statusInProgress() const { return QColor::fromRgb(0x3B82F6); }
    QColor statusPending() const { return QColor::fromRgb(0xFFB020); }
    QColor danger() const { return QColor::fromRgb(0xEF4444); }
    QColor progressTrack() const { return QColor::fromRgb(m_shown.isDark ? 0x4A5568 : 0x2D3748); }
    QColor success() const { return QColor::fromRgb(0x2E7D32); }
    QColor failure() const { return QColor::fromRgb(0xC62828); }
    QColor strongFill() const { return m_shown.isDark ? filledButtonColor() : primary(); }
    QColor strongDangerFill() const { return m_shown.isDark ? failure() : error(); }

signals:
    // Emitted after m_target is set and before the transition starts, so a slot reading value()
    // gets the new theme while shown() and the QML properties still give what was on screen. No
    // comparison is made first, so it comes even if the new theme data equals the old.
    void valueChanged();
    // One signal serves every notifying property, so a single differing field makes QML
    // re-evaluate the bindings on all of them. Steps that leave the shown theme equal are silent.
    void changed();

private:
    // Looks the role up in the shown scheme, not the target's, which is what makes the role
    // getters follow the transition. Inside the body the parameter hides the function of the same
    // name.
    QColor role(material::ColorRole role) const { return QColor::fromRgba(m_shown.colorScheme[role]); }
    void startTransition();
    // `progress` runs from 0 to 1. From 1 on the target itself is taken instead of a blend, so the
    // last step ends exactly on value() with no rounding left over.
    void showStep(double progress);

    // Has to stay declared ahead of the two themes below: members are initialised in declaration
    // order, and the constructor copies both from this one.
    ThemeData m_target;
    // Start of the blend: what was on screen when the latest transition began. It stays fixed
    // until the next one, since blending from the moving m_shown would compound the steps and bend
    // the linear course.
    ThemeData m_from;
    // After construction showStep() is the one place that assigns this, which keeps each change
    // paired with changed().
    ThemeData m_shown;
    // Animates a bare progress number from 0.0 to 1.0; showStep() applies it to the whole theme,
    // so one animation keeps colours and lengths together.
    QVariantAnimation m_transition;
    int m_transitionMs = kDefaultTransitionMs;
};
