#pragma once

#include "support/fake_http_server.h"
#include "support/registry_fixture.h"
#include "support/type_text.h"
#include "shell/routes.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQuickTest/quicktest.h>
#include <QTest>

#include <memory>

// One QML page of the Plenora module shown in its own window over a test registry, with
// helpers to find its items by objectName and to click and type as a user would.
struct QuickPageHarness {
    FakeHttpServer server;
    RegistryFixture registry{{.serverBaseUrl = server.baseUrl()}};
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;

    QuickPageHarness()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        registry.context.attachTo(&engine);
    }

    // Shows the page of `route`; false when it failed to load.
    bool show(Routes::Route route)
    {
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(800, 1000);
        view->setSource(Routes::url(route));
        if (view->status() != QQuickView::Ready)
            return false;
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    QQuickItem* root() const { return view->rootObject(); }

    template <typename T = QQuickItem>
    T* find(const char* objectName) const
    {
        // The window's content item holds the page and the overlay where pop-ups live.
        return qobject_cast<T*>(findIn(view->contentItem(), QString::fromLatin1(objectName)));
    }

    // Searches both trees: Repeater delegates have a parent item but no QObject parent, and
    // animations and pop-ups have a QObject parent but no parent item.
    static QObject* findIn(QObject* from, const QString& objectName)
    {
        if (QObject* found = from->findChild<QObject*>(objectName))
            return found;
        if (auto* item = qobject_cast<QQuickItem*>(from)) {
            for (QQuickItem* child : item->childItems()) {
                if (child->objectName() == objectName)
                    return child;
                if (QObject* found = findIn(child, objectName))
                    return found;
            }
        }
        return nullptr;
    }

    void click(QQuickItem* item) const
    {
        // Layouts place their items when the window polishes; until then positions are stale.
        QQuickTest::qWaitForPolish(view.get());
        QVERIFY2(item, "no such item");
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void type(QQuickItem* field, const QString& text) const
    {
        click(field);
        typeText(view.get(), text);
    }

    void press(Qt::Key key) const { QTest::keyClick(view.get(), key); }
};
