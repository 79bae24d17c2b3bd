#pragma once

#include "app/session_wiring.h"
#include "providers/theme_data_provider.h"
#include "support/registry_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariantMap>

#include <memory>

// A window of the given size showing one QML item of the Plenora module, over a whole
// registry of fakes. Items are found by objectName anywhere in the window, open pop-ups
// and dialogs included; clicks and keys go through the window like a user's. Pages that load
// server data get it from `serverBaseUrl` (a FakeHttpServer's).
struct QuickWindowFixture {
    RegistryFixture registry;
    // The session's glue, for pages that talk to a server with the session's token.
    std::unique_ptr<SessionWiring> session;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    explicit QuickWindowFixture(QSize size = {1280, 800}, const QString& dataFolder = {},
                                const QUrl& serverBaseUrl = {})
        : registry({.serverBaseUrl = serverBaseUrl, .dataFolder = dataFolder})
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        registry.context.attachTo(&engine);
        registry.context.themeDataProvider()->setTransitionDuration(0);
        window.resize(size);
    }

    // Wires the session as start-up does: the server clients take the session's token.
    void wireSession() { session = std::make_unique<SessionWiring>(registry.context); }

    ~QuickWindowFixture()
    {
        root.reset();
        // Let deferred deletions of the QML objects run while the registry still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows `qml` (a single item, "import QtQuick / Plenora" implied) filling the window,
    // built with `properties` set before it completes (as the Navigator pushes a page).
    QQuickItem* show(const QByteArray& qml, const QVariantMap& properties = {})
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Plenora\n" + qml,
                          QUrl(QStringLiteral("qrc:/QuickWindowFixture.qml")));
        auto* item = component.isReady()
                         ? qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties))
                         : nullptr;
        if (!item)
            qWarning("%s", qPrintable(component.errorString()));
        root.reset(item);
        if (!item)
            return nullptr;
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
        return item;
    }

    QQuickItem* find(const QString& name) const { return find(window.contentItem(), name); }

    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        if (from->objectName() == name && from->isVisible())
            return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name))
                return found;
        return nullptr;
    }

    // A non-visual object (a pop-up, a drawer, a view model) declared in the shown item.
    QObject* object(const QString& name) const { return root ? root->findChild<QObject*>(name) : nullptr; }

    // A press and release in the middle of `item`.
    void click(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Resizes the window and lets the layout follow.
    void resize(QSize size)
    {
        window.resize(size);
        root->setSize(size);
        QCoreApplication::processEvents();
    }
};
