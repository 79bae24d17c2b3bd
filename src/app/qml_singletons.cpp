/*
 * Hands the registry's objects to QML as singletons. QML calls a create() when it needs the
 * singleton, and that passes the matching registry getter to one shared template, which looks up
 * the registry through the engine. The registry must therefore be attached to the engine before
 * QML uses one of these names.
 */
#include "app/qml_singletons.h"

#include "app/app_context.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

// The registry's object, kept by C++ when QML lets go of it.
template <typename T>
T* registryObject(QQmlEngine* qml, T* (AppContext::*get)())
{
    T* object = (AppContext::of(qml)->*get)();
    // Without this the engine could take ownership of the object and delete it, while the registry
    // still holds it.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace

ThemeDataProvider* ThemeSingleton::create(QQmlEngine* qml, QJSEngine*)
{
    return registryObject(qml, &AppContext::themeDataProvider);
}

ThemeNotifier* ThemeNotifierSingleton::create(QQmlEngine* qml, QJSEngine*)
{
    return registryObject(qml, &AppContext::themeProvider);
}

PrefsSettings::AppSettingsNotifier* AppSettingsPrefsSingleton::create(QQmlEngine* qml, QJSEngine*)
{
    return registryObject(qml, &AppContext::appSettingsPrefsProvider);
}

AccessCodeNotifier* AccessCodeNotifierSingleton::create(QQmlEngine* qml, QJSEngine*)
{
    return registryObject(qml, &AppContext::accessCodeProvider);
}

TranslationLookup* I18nSingleton::create(QQmlEngine* qml, QJSEngine*)
{
    return registryObject(qml, &AppContext::translationsProvider);
}

Navigator* NavigatorSingleton::create(QQmlEngine* qml, QJSEngine*)
{
    return registryObject(qml, &AppContext::navigator);
}

ToastService* ToastServiceSingleton::create(QQmlEngine* qml, QJSEngine*)
{
    return registryObject(qml, &AppContext::toastService);
}
