/*
 * Creates one QML object whose properties are bound to translations and language data, then reads
 * those properties from C++ while the locale is French and again once it is English. The object is
 * never recreated, so a binding that missed the language change would still show its French text.
 */
#include "providers/locale_notifier.h"
#include "support/registry_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// References the statically linked QML plugin; without it the linker may drop the module and
// `import Plenora` below would fail.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

using namespace Qt::StringLiterals;

// QML translates through I18n.tr and its bindings follow the language.
class I18nQmlTest : public QObject {
    Q_OBJECT

private slots:
    void bindingsFollowTheLanguage()
    {
        RegistryFixture registry;
        // Declared after the registry, so the engine is destroyed first, while the context
        // attached to it still exists.
        QQmlEngine engine;
        registry.context.attachTo(&engine);

        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Plenora
            Item {
                property string cancel: I18n.tr.t("cancel", "Annuler")
                property string keyOnly: I18n.tr.t("execution_levels")
                property string slogan: I18n.tr.t("app_slogan", "Gérez vos projets avec efficacité")
                property string missing: I18n.tr.t("no_such_key")
                property string language: I18n.language
                property int languageCount: I18n.availableLanguages.length
                property string secondLanguage: I18n.availableLanguages[1].name
            }
        )",
                          QUrl::fromLocalFile(u"I18nProbe.qml"_s));
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe, qPrintable(component.errorString()));

        QCOMPARE(probe->property("cancel").toString(), u"Annuler"_s);
        QCOMPARE(probe->property("keyOnly").toString(), u"Niveaux d'exécution"_s);
        // A key without a translation or a second argument comes back as the key itself.
        QCOMPARE(probe->property("missing").toString(), u"no_such_key"_s);
        QCOMPARE(probe->property("language").toString(), u"fr"_s);
        QCOMPARE(probe->property("languageCount").toInt(), 2);
        QCOMPARE(probe->property("secondLanguage").toString(), u"English"_s);

        QVERIFY(registry.context.localeProvider()->setLocale(u"en"_s).ok());

        QCOMPARE(probe->property("cancel").toString(), u"Cancel"_s);
        QCOMPARE(probe->property("keyOnly").toString(), u"Execution Levels"_s);
        // Stays French under `en`, equal to the call's second argument, whereas `cancel` gives up
        // its own for the translation.
        QCOMPARE(probe->property("slogan").toString(), u"Gérez vos projets avec efficacité"_s);
        QCOMPARE(probe->property("language").toString(), u"en"_s);
    }
};

QTEST_MAIN(I18nQmlTest)
#include "i18n_qml_test.moc"
