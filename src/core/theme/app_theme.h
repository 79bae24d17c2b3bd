#pragma once

#include "core/theme/theme_data.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The user's appearance choice, one immutable record: five colours (32-bit ARGB, alpha in
// the top byte), the font, dark mode, card style, element size and the board-like display
// mode. The member defaults are the default appearance. Card style and element size are
// free texts; a value other than the known ones is kept and styled like any unknown text.
class AppTheme {
    Q_GADGET
    QML_VALUE_TYPE(appTheme)
    Q_PROPERTY(quint32 primaryColorValue MEMBER primaryColorValue CONSTANT)
    Q_PROPERTY(quint32 secondaryColorValue MEMBER secondaryColorValue CONSTANT)
    Q_PROPERTY(quint32 accentColorValue MEMBER accentColorValue CONSTANT)
    Q_PROPERTY(quint32 appBarColorValue MEMBER appBarColorValue CONSTANT)
    Q_PROPERTY(quint32 cardColorValue MEMBER cardColorValue CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(bool isDarkMode MEMBER isDarkMode CONSTANT)
    Q_PROPERTY(QString cardStyle MEMBER cardStyle CONSTANT)
    Q_PROPERTY(QString elementSize MEMBER elementSize CONSTANT)
    Q_PROPERTY(bool isZuvoLikeMode MEMBER isZuvoLikeMode CONSTANT)
    // Empty when absent.
    Q_PROPERTY(QString loginBackgroundImagePath READ loginBackgroundImagePathOrEmpty CONSTANT)
    Q_PROPERTY(QColor primaryColor READ primaryColor CONSTANT)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor CONSTANT)
    Q_PROPERTY(QColor accentColor READ accentColor CONSTANT)
    Q_PROPERTY(QColor appBarColor READ appBarColor CONSTANT)
    Q_PROPERTY(QColor cardColor READ cardColor CONSTANT)

public:
    // Seed of the colour scheme; also buttons.
    quint32 primaryColorValue = 0xFF0052CC;
    quint32 secondaryColorValue = 0xFF6554C0;
    quint32 accentColorValue = 0xFF00B8D9;
    quint32 appBarColorValue = 0xFF0052CC;
    // Card background in light mode.
    quint32 cardColorValue = 0xFFFFFFFF;
    QString fontFamily = QStringLiteral("Roboto");
    bool isDarkMode = false;
    // "rounded", "elevated" or "sharp".
    QString cardStyle = QStringLiteral("rounded");
    // "compact", "normal" or "large".
    QString elementSize = QStringLiteral("normal");
    bool isZuvoLikeMode = true;
    // Carried and copied; not used when building the theme.
    std::optional<QString> loginBackgroundImagePath;

    static AppTheme defaultTheme() { return {}; }

    // This record with the given fields replaced and every other field copied.
    AppTheme copyWith(std::optional<quint32> primaryColorValue = std::nullopt,
                      std::optional<bool> isDarkMode = std::nullopt) const;

    QColor primaryColor() const { return QColor::fromRgba(primaryColorValue); }
    QColor secondaryColor() const { return QColor::fromRgba(secondaryColorValue); }
    QColor accentColor() const { return QColor::fromRgba(accentColorValue); }
    QColor appBarColor() const { return QColor::fromRgba(appBarColorValue); }
    QColor cardColor() const { return QColor::fromRgba(cardColorValue); }
    QString loginBackgroundImagePathOrEmpty() const { return loginBackgroundImagePath.value_or(QString()); }

    // The window theme of this appearance. Depends on nothing but the record and, for page
    // transitions, the platform.
    ThemeData toThemeData(TargetPlatform platform = currentTargetPlatform()) const;

    bool operator==(const AppTheme&) const = default;
};
