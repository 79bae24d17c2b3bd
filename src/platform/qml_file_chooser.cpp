/*
 * Runs one file dialog at a time and hands the chosen path, or nothing, to the request's callback.
 * Both public requests go through open(), which builds the dialog from its QML component, stores
 * the request in the members and shows it. The dialog's accepted or rejected signal then leads to
 * finish(), which clears the request and calls back. A request that cannot start is answered
 * through answerLater() instead, so its callback never runs inside the call that made it.
 */
#include "platform/qml_file_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>

namespace {

// FileDialog.FileMode
constexpr int kOpenFile = 0;
constexpr int kSaveFile = 2;

// The window the dialog belongs to: the focused one, else the first Qt Quick window.
QQuickWindow* applicationWindow()
{
    if (auto* focused = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()))
        return focused;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            return quick;
    }
    return nullptr;
}

// Builds a filter in the dialog's syntax: "Images" with png and jpg gives "Images (*.png *.jpg)".
QString nameFilter(const QString& filterName, const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return QStringLiteral("%1 (%2)").arg(filterName, patterns.join(QLatin1Char(' ')));
}

// Compares only the text after the last dot, ignoring case: "plan.PDF" matches pdf, while
// "a.tar.gz" has the suffix gz.
bool hasOneOf(const QString& path, const QStringList& extensions)
{
    const QString suffix = QFileInfo(path).suffix();
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const QString& extension) { return suffix.compare(extension, Qt::CaseInsensitive) == 0; });
}

} // namespace

QmlFileChooser::QmlFileChooser(QUrl dialogComponent, QObject* parent)
    : QObject(parent), m_dialogComponent(std::move(dialogComponent))
{
}

QUrl QmlFileChooser::defaultDialogComponent()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Plenora/src/platform/FileChooserDialog.qml"));
}

void QmlFileChooser::setEngine(QQmlEngine* engine)
{
    m_engine = engine;
}

void QmlFileChooser::chooseOpenFile(const QString& filterName, const QStringList& extensions, Callback done)
{
    open(false, filterName, extensions, {}, std::move(done));
}

void QmlFileChooser::chooseSaveFile(const QString& filterName, const QStringList& extensions,
                                    const QString& suggestedName, Callback done)
{
    open(true, filterName, extensions, suggestedName, std::move(done));
}

void QmlFileChooser::answerLater(Callback done)
{
    // Queued on this object, so the answer is dropped if the chooser is destroyed first.
    QMetaObject::invokeMethod(this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
}

void QmlFileChooser::open(bool save, const QString& filterName, const QStringList& extensions,
                          const QString& suggestedName, Callback done)
{
    QQuickWindow* window = applicationWindow();
    // A dialog still in progress keeps its own callback; the newer request is the one answered
    // with nothing.
    if (!m_engine || !window || m_dialog)
        return answerLater(std::move(done));

    const QUrl folder = QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QVariantMap properties{
        {QStringLiteral("fileMode"), save ? kSaveFile : kOpenFile},
        {QStringLiteral("nameFilters"), QStringList{nameFilter(filterName, extensions)}},
        {QStringLiteral("currentFolder"), folder},
        {QStringLiteral("parentWindow"), QVariant::fromValue(static_cast<QWindow*>(window))},
    };
    if (save && !extensions.isEmpty())
        properties.insert(QStringLiteral("defaultSuffix"), extensions.first());
    if (save && !suggestedName.isEmpty())
        properties.insert(QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder.toLocalFile()).filePath(suggestedName)));

    QQmlComponent component(m_engine, m_dialogComponent);
    QObject* dialog = component.createWithInitialProperties(properties);
    // Creation yields null when the component fails to load or is not ready yet.
    if (!dialog)
        return answerLater(std::move(done));
    dialog->setParent(this);
    m_dialog = dialog;
    // The request is stored and the signals connected before the dialog opens, so even an
    // immediate answer finds its callback.
    m_done = std::move(done);
    m_saving = save;
    m_extensions = extensions;
    // FileDialog is a QML type without a public C++ header: its signals are reached by name.
    connect(dialog, SIGNAL(accepted()), this, SLOT(onDialogAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(onDialogRejected()));
    QMetaObject::invokeMethod(dialog, "open");
}

void QmlFileChooser::onDialogAccepted()
{
    if (!m_dialog)
        return;
    QString path = m_dialog->property("selectedFile").toUrl().toLocalFile();
    if (path.isEmpty())
        return finish(std::nullopt);
    // A name typed with another extension keeps it and gains the first allowed one: "plan.txt"
    // with csv becomes "plan.txt.csv".
    if (m_saving && !m_extensions.isEmpty() && !hasOneOf(path, m_extensions))
        path += QLatin1Char('.') + m_extensions.first();
    finish(path);
}

void QmlFileChooser::onDialogRejected()
{
    finish(std::nullopt);
}

void QmlFileChooser::finish(std::optional<QString> path)
{
    if (!m_done)
        return;
    // The callback is taken out and the dialog forgotten before the call, so the callback may
    // start a new request, and a second signal finds nothing to answer.
    Callback done = std::exchange(m_done, nullptr);
    if (m_dialog) {
        m_dialog->disconnect(this);
        // This runs inside a signal of the dialog, which therefore must not be deleted directly.
        m_dialog->deleteLater();
    }
    m_dialog = nullptr;
    done(std::move(path));
}
