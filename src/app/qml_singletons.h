#pragma once

#include "shell/navigator.h"
#include "providers/access_code_notifier.h"
#include "providers/app_settings_prefs_provider.h"
#include "providers/theme_data_provider.h"
#include "providers/theme_provider.h"
#include "providers/translation_lookup.h"
#include "shell/toast_service.h"

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The QML singletons of the Plenora module that hand QML an object of the registry. Each
// wrapper registers the registry's type under its QML name; its create() finds the registry
// bound to the engine (AppContext::attachTo) and hands out the registry's object, which
// stays owned by C++. The types themselves know nothing of QML registration or of the registry.

struct ThemeSingleton {
    Q_GADGET
    QML_FOREIGN(ThemeDataProvider)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

public:
    static ThemeDataProvider* create(QQmlEngine* qml, QJSEngine* js);
};

struct ThemeNotifierSingleton {
    Q_GADGET
    QML_FOREIGN(ThemeNotifier)
    QML_NAMED_ELEMENT(ThemeNotifier)
    QML_SINGLETON

public:
    static ThemeNotifier* create(QQmlEngine* qml, QJSEngine* js);
};

struct AppSettingsPrefsSingleton {
    Q_GADGET
    QML_FOREIGN(PrefsSettings::AppSettingsNotifier)
    QML_NAMED_ELEMENT(AppSettingsPrefs)
    QML_SINGLETON

public:
    static PrefsSettings::AppSettingsNotifier* create(QQmlEngine* qml, QJSEngine* js);
};

struct AccessCodeNotifierSingleton {
    Q_GADGET
    QML_FOREIGN(AccessCodeNotifier)
    QML_NAMED_ELEMENT(AccessCodeNotifier)
    QML_SINGLETON

public:
    static AccessCodeNotifier* create(QQmlEngine* qml, QJSEngine* js);
};

struct I18nSingleton {
    Q_GADGET
    QML_FOREIGN(TranslationLookup)
    QML_NAMED_ELEMENT(I18n)
    QML_SINGLETON

public:
    static TranslationLookup* create(QQmlEngine* qml, QJSEngine* js);
};

struct NavigatorSingleton {
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    static Navigator* create(QQmlEngine* qml, QJSEngine* js);
};

struct ToastServiceSingleton {
    Q_GADGET
    QML_FOREIGN(ToastService)
    QML_NAMED_ELEMENT(ToastService)
    QML_SINGLETON

public:
    static ToastService* create(QQmlEngine* qml, QJSEngine* js);
};
