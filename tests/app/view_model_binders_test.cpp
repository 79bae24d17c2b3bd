// Every view model QML creates gets its services from the registry's table, and one whose
// type has no binder stops the program at once instead of running without services.
#include "core/view_model_binders.h"
#include "data/models/app_settings.h"
#include "data/models/project.h"
#include "providers/dashboard_stats.h"
#include "providers/project_stats.h"
#include "support/registry_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// Set in the environment of the child process that creates a view model without a binder.
constexpr char kUnboundChild[] = "PLENORA_UNBOUND_VIEW_MODEL_CHILD";

struct QmlType {
    QString prototype;
    bool parserStatus = false;
    bool exported = false;
    bool creatable = true;
};

// The types the module registers, read from its type description: a component's own members
// sit at one indentation, the members of its properties and methods deeper.
QHash<QString, QmlType> moduleTypes()
{
    QFile file(QStringLiteral(PLENORA_QMLTYPES_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression member(QStringLiteral(R"(^        (\w+): (.*)$)"));
    QHash<QString, QmlType> types;
    QString current;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line == u"    Component {") {
            current.clear();
            continue;
        }
        const QRegularExpressionMatch match = member.match(line);
        if (!match.hasMatch())
            continue;
        const QString key = match.captured(1);
        const QString value = match.captured(2);
        if (key == u"name") {
            current = value.mid(1, value.size() - 2);
            types.insert(current, {});
        } else if (!current.isEmpty()) {
            QmlType& type = types[current];
            if (key == u"prototype")
                type.prototype = value.mid(1, value.size() - 2);
            else if (key == u"interfaces")
                type.parserStatus = value.contains(u"\"QQmlParserStatus\"");
            else if (key == u"exports")
                type.exported = value.contains(u"\"Plenora/");
            else if (key == u"isCreatable")
                type.creatable = value != u"false";
        }
    }
    return types;
}

bool hasParserStatus(const QHash<QString, QmlType>& types, QString name)
{
    for (int depth = 0; depth < 16 && types.contains(name); ++depth) {
        const QmlType& type = types.value(name);
        if (type.parserStatus)
            return true;
        name = type.prototype;
    }
    return false;
}

// Every type QML may create in the module that learns of its creation (classBegin), which is
// where a view model asks for its services.
QStringList creatableParserStatusTypes()
{
    const QHash<QString, QmlType> types = moduleTypes();
    QStringList names;
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        if (it->exported && it->creatable && hasParserStatus(types, it.key()))
            names.append(it.key());
    }
    names.sort();
    return names;
}

std::unique_ptr<QObject> create(QQmlEngine& engine, const QString& type, QString* errors)
{
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import Plenora\n%1 {}\n").arg(type).toUtf8(),
                      QUrl(QStringLiteral("qrc:/BinderTest.qml")));
    std::unique_ptr<QObject> object(component.create());
    *errors = component.errorString();
    return object;
}

// The child: a view model created by an engine whose table knows no type.
int createUnboundViewModel()
{
    ViewModelBinders empty;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    empty.install(engine);
    QString errors;
    create(engine, QStringLiteral("TranslationManagementViewModel"), &errors);
    return 0;
}

} // namespace

class ViewModelBindersTest : public QObject {
    Q_OBJECT

private slots:
    void everyViewModelQmlCreatesIsBoundThroughTheRegistry()
    {
        const QStringList types = creatableParserStatusTypes();
        RegistryFixture registry;
        const QList<const QMetaObject*> bound = registry.context.binders().types();
        QVERIFY(!bound.isEmpty());
        // Each row of the table is a type QML creates (so the description was read).
        for (const QMetaObject* type : bound)
            QVERIFY2(types.contains(QString::fromLatin1(type->className())), type->className());

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        registry.context.attachTo(&engine);
        // A type without a binder ends this process at its creation.
        std::vector<std::unique_ptr<QObject>> created;
        for (const QString& type : types) {
            QString errors;
            created.push_back(create(engine, type, &errors));
            QVERIFY2(created.back(), qPrintable(type + QStringLiteral(": ") + errors));
        }
        // The pages started reading the local store: their reads end before the store does.
        QVERIFY(readProvider(registry.context.dbAppSettingsProvider()).ok());
        QVERIFY(readProvider(registry.context.projectsProvider()).ok());
        QVERIFY(readProvider(registry.context.projectStatsProvider()).ok());
        QVERIFY(readProvider(registry.context.dashboardStatsProvider()).ok());
        created.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        registry.settle();
    }

    void aViewModelWithoutBinderStopsTheProgramNamingItsType()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kUnboundChild), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        QVERIFY2(child.readAllStandardError().contains("TranslationManagementViewModel has no binder"),
                 "the message names the type");
    }

    void aViewModelBuiltWithoutQmlKeepsItsServices()
    {
        // Tests build view models directly with fakes: no engine, nothing to bind.
        RegistryFixture registry;
        QObject plain;
        ViewModelBinders::bindFromEngine(plain);
        QVERIFY(!registry.context.binders().bind(plain));
    }
};

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kUnboundChild))
        return createUnboundViewModel();
    ViewModelBindersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "view_model_binders_test.moc"
