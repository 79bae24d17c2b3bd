#include "providers/access_code_notifier.h"
#include "providers/settings_provider.h"
#include "widgets/toast_service.h"
#include "support/quick_window_fixture.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <functional>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// One picture of the tour: a page, and what to do to it once shown.
struct Scene {
    QString name;
    QByteArray qml;
    std::function<void(QuickWindowFixture&)> prepare;
    bool narrowOnly = false;
    // What is stored before the page shows.
    std::function<void(RegistryFixture&)> stored = {};
};

void invoke(QuickWindowFixture& ui, const QString& object, const char* method)
{
    QObject* target = ui.object(object);
    if (!target)
        qFatal("no object %s in the scene", qPrintable(object));
    QMetaObject::invokeMethod(target, method);
}

std::function<void(QuickWindowFixture&)> selectPage(int index)
{
    return [index](QuickWindowFixture& ui) { ui.object("shellModel")->setProperty("currentIndex", index); };
}

// Every page and dialog of the application. Add a row for each new page.
QList<Scene> scenes()
{
    QList<Scene> all;
    // The entrance animation has ended; the spinner's arc is well into its cycle.
    all << Scene{"splash", "SplashScreen {}", [](QuickWindowFixture&) { QTest::qWait(1500); }};
    all << Scene{"login_sign_in", "LoginScreen {}", {}};
    all << Scene{"login_register", "LoginScreen {}", [](QuickWindowFixture& ui) { ui.click(ui.find("registerTab")); }};
    all << Scene{"login_error_toast",
                 "Item { LoginScreen { anchors.fill: parent } ToastHost { anchors.fill: parent } }",
                 [](QuickWindowFixture& ui) {
                     ui.registry.context.toastService()->error(
                         QStringLiteral("Erreur de connexion: le serveur ne répond pas"));
                 }};
    all << Scene{"unlock", "UnlockScreen {}", {}, false, [](RegistryFixture& stored) {
                     stored.credentials->seed(AccessCodeNotifier::kApiTokenKey, QStringLiteral("tok"));
                     stored.preferences->seed(AccessCodeNotifier::kUsernameKey, QStringLiteral("Ana Martin"));
                 }};
    const char* const pageNames[] = {"home", "projects", "calendar", "reports",
                                     "theme", "data", "translations", "account"};
    for (int index = 0; index < 8; ++index)
        all << Scene{QStringLiteral("shell_%1_%2").arg(index).arg(pageNames[index]), "DashboardScreen {}",
                     selectPage(index)};
    all << Scene{"shell_session_dialog", "DashboardScreen {}",
                 [](QuickWindowFixture& ui) {
                     QObject* bar = ui.object("shellTopBar");
                     QMetaObject::invokeMethod(bar->findChild<QObject*>("sessionDialog"), "open");
                 }};
    all << Scene{"shell_language_dialog", "DashboardScreen {}",
                 [](QuickWindowFixture& ui) { invoke(ui, "languageDialog", "open"); }};
    all << Scene{"shell_menu", "DashboardScreen {}", [](QuickWindowFixture& ui) { invoke(ui, "navBarMenu", "open"); }};
    all << Scene{"shell_navigation_panel", "DashboardScreen {}",
                 [](QuickWindowFixture& ui) { invoke(ui, "navigationPanel", "open"); }, true};
    all << Scene{"profile_pushed_form_error", "ProfileScreen { showBackButton: true }", [](QuickWindowFixture& ui) {
                     invoke(ui, "profileModel", "openForm");
                     ui.object("profileModel")->setProperty("newCode", "abc");
                     invoke(ui, "profileModel", "save");
                 }};
    all << Scene{"theme_settings_pushed", "ThemeSettingsScreen { showBackButton: true }", {}};
    all << Scene{"translations_route", "TranslationManagementScreen {}", {}};
    all << Scene{"frame_list_placeholder",
                 R"(PageWithSidebar {
                        name: "Refonte du site web"
                        breadcrumbs: ["Accueil", "Projets", "Refonte du site web"]
                        SkeletonLoading { kind: SkeletonType.List }
                    })",
                 {}};
    all << Scene{"frame_grid_placeholder",
                 R"(PageWithSidebar {
                        name: "Projets"
                        breadcrumbs: ["Accueil"]
                        SkeletonLoading { kind: SkeletonType.Grid }
                    })",
                 {}};
    // The date picker as a form dialog opens it: today ringed, the chosen day filled and
    // focused, the days before the earliest allowed one dimmed.
    all << Scene{"date_picker_over_dialog",
                 R"(Item {
                        AppDialog {
                            objectName: "taskDialog"
                            title: "Nouvelle tâche"
                            iconName: "calendar"
                            contentItem: Label { text: "Échéance"; color: Theme.onSurface }
                        }
                        DatePicker {
                            objectName: "datePicker"
                            today: new Date(2026, 11, 15)
                            minimumDate: new Date(2026, 11, 3)
                            selectedDate: new Date(2026, 11, 18)
                        }
                    })",
                 [](QuickWindowFixture& ui) {
                     invoke(ui, "taskDialog", "open");
                     invoke(ui, "datePicker", "open");
                     // Back from the buttons by keyboard: the chosen day shows its focus ring.
                     QTest::keyClick(&ui.window, Qt::Key_Tab);
                     QTest::keyClick(&ui.window, Qt::Key_Backtab, Qt::ShiftModifier);
                 }};
    return all;
}

} // namespace

// Renders every page in light and dark, French and English, wide and narrow, to PNG files
// under the build directory (visual_tour/), for people to look at.
class VisualTourTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_output = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("visual_tour"));
        QVERIFY(QDir().mkpath(m_output));
    }

    void renderEveryPage_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        const QList<Scene> all = scenes();
        for (int i = 0; i < all.size(); ++i) {
            for (bool dark : {false, true}) {
                for (const QString& language : {QStringLiteral("fr"), QStringLiteral("en")}) {
                    for (QSize size : {QSize(1280, 800), QSize(700, 900)}) {
                        if (all[i].narrowOnly && size.width() >= 768)
                            continue;
                        const QString row = QStringLiteral("%1_%2_%3_%4x%5")
                                                .arg(all[i].name, dark ? "dark" : "light", language)
                                                .arg(size.width())
                                                .arg(size.height());
                        QTest::newRow(qPrintable(row)) << i << dark << language << size;
                    }
                }
            }
        }
    }

    void renderEveryPage()
    {
        QFETCH(int, scene);
        QFETCH(bool, dark);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        const Scene shown = scenes().at(scene);

        QuickWindowFixture ui(size);
        ui.registry.preferences->seed(QStringLiteral("plenora_is_dark_mode"), dark);
        ui.registry.preferences->seed(QStringLiteral("plenora_locale"), language);
        if (shown.stored)
            shown.stored(ui.registry);
        // The stored appearance and settings are loaded before the page shows, as in the
        // running application.
        ui.registry.context.themeProvider();
        ui.registry.context.appSettingsPrefsProvider();
        ui.registry.context.localeProvider();
        ui.registry.context.dbAppSettingsProvider()->ensureLoaded();
        QTRY_VERIFY(ui.registry.context.dbAppSettingsProvider()->hasValue());
        QVERIFY(ui.show(shown.qml));
        if (shown.prepare)
            shown.prepare(ui);
        // Let pop-ups finish opening and selections finish their animation.
        QTest::qWait(shown.prepare ? 300 : 150);

        const QImage picture = ui.window.grabWindow();
        QVERIFY(!picture.isNull());
        const QString file = QDir(m_output).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png");
        QVERIFY(picture.save(file));
    }

private:
    QString m_output;
};

int main(int argc, char* argv[])
{
    // The software renderer draws the same pictures on every machine, with or without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    // The root window's font, which every page inherits.
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
    VisualTourTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "visual_tour_test.moc"
