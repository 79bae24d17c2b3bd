#include "support/quick_window_fixture.h"
#include "widgets/frame/card_face.h"

#include <QGuiApplication>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdlib>
#include <utility>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

bool near(QRgb pixel, QColor wanted, int tolerance = 6)
{
    return std::abs(qRed(pixel) - wanted.red()) <= tolerance && std::abs(qGreen(pixel) - wanted.green()) <= tolerance
           && std::abs(qBlue(pixel) - wanted.blue()) <= tolerance;
}

QString describe(QRgb pixel)
{
    return QColor::fromRgb(pixel).name();
}

} // namespace

// The card face drawn as an image: what it shows where, and that it is drawn again when an
// input changes (a face kept from before a change would show the old colours).
class CardFaceTest : public QObject {
    Q_OBJECT

private slots:
    void drawsTheFaceItsBandBorderAndShadowAndFollowsItsInputs()
    {
        QuickWindowFixture ui({300, 220});
        QQuickItem* root = ui.show("Rectangle { color: 'white'\n"
                                   "  CardFace { objectName: 'face'; x: 20; y: 20; width: 200; height: 150 + shadowReach\n"
                                   "    topColor: '#FF0000'; bottomColor: '#0000FF'; accent: '#00FF00'\n"
                                   "    shadowColor: '#000000'; shadowOffset: 4 } }");
        QVERIFY(root);
        auto* face = root->findChild<CardFace*>(QStringLiteral("face"));
        QVERIFY(face);

        // Face: 20..220 × 20..170; its shadow reaches 4 lower, 2 in from each side.
        const auto grab = [&] { return ui.window.grabWindow(); };
        QImage shot = grab();
        QVERIFY2(near(shot.pixel(120, 22), QColor("#00FF00")), qPrintable(describe(shot.pixel(120, 22))));
        QVERIFY2(near(shot.pixel(120, 28), QColor("#FF0000"), 20), qPrintable(describe(shot.pixel(120, 28))));
        QVERIFY2(near(shot.pixel(120, 168), QColor("#0000FF"), 20), qPrintable(describe(shot.pixel(120, 168))));
        QVERIFY2(near(shot.pixel(120, 172), Qt::black), qPrintable(describe(shot.pixel(120, 172))));
        QVERIFY2(near(shot.pixel(120, 176), Qt::white), qPrintable(describe(shot.pixel(120, 176))));
        QVERIFY2(near(shot.pixel(21, 95), QColor("#800080"), 30), qPrintable(describe(shot.pixel(21, 95))));

        face->setAccent(QColor("#FFFF00"));
        face->setFocused(true);
        face->setShadowOffset(6);
        shot = grab();
        QVERIFY2(near(shot.pixel(120, 22), QColor("#FFFF00")), qPrintable(describe(shot.pixel(120, 22))));
        QVERIFY2(near(shot.pixel(21, 95), QColor("#FFFF00")), qPrintable(describe(shot.pixel(21, 95))));
        QVERIFY2(near(shot.pixel(120, 175), Qt::black), qPrintable(describe(shot.pixel(120, 175))));

        face->setSize({200, 100 + CardFace::kShadowReach});
        shot = grab();
        QVERIFY2(near(shot.pixel(120, 114), QColor("#0000FF"), 24), qPrintable(describe(shot.pixel(120, 114))));
        QVERIFY2(near(shot.pixel(120, 124), Qt::black), qPrintable(describe(shot.pixel(120, 124))));
    }

    // Faces that look alike show one image painted once; a face that changes gets its own
    // image without touching the others, and an image outlives any one face that shows it.
    void facesThatLookAlikeShareAnImageOnlyWhileTheyLookAlike()
    {
        int paintedBefore = CardFace::paintedImages();
        QuickWindowFixture ui({300, 120});
        QByteArray qml = "Rectangle { color: 'white'\n";
        for (int face = 0; face < 3; ++face) {
            qml += "  CardFace { x: " + QByteArray::number(10 + face * 90)
                   + "; y: 10; width: 80; height: 60 + shadowReach\n"
                     "    topColor: 'white'; bottomColor: 'white'; accent: '#00FF00' }\n";
        }
        QQuickItem* root = ui.show(qml + "}");
        QVERIFY(root);
        QList<CardFace*> faces = root->findChildren<CardFace*>();
        std::sort(faces.begin(), faces.end(), [](CardFace* a, CardFace* b) { return a->x() < b->x(); });
        QCOMPARE(faces.size(), 3);
        // What each face shows, and how many images were painted for it.
        const auto bands = [&] {
            const QImage shot = ui.window.grabWindow();
            QStringList colours;
            for (int face = 0; face < 3; ++face)
                colours << QColor::fromRgb(shot.pixel(50 + face * 90, 12)).name();
            colours << QStringLiteral("painted %1").arg(CardFace::paintedImages() - std::exchange(paintedBefore, CardFace::paintedImages()));
            return colours;
        };
        QCOMPARE(bands(), (QStringList{"#00ff00", "#00ff00", "#00ff00", "painted 1"}));
        QCOMPARE(bands(), (QStringList{"#00ff00", "#00ff00", "#00ff00", "painted 0"})); // a frame more paints nothing

        faces[1]->setAccent(QColor("#FFFF00"));
        QCOMPARE(bands(), (QStringList{"#00ff00", "#ffff00", "#00ff00", "painted 1"}));

        delete faces[0];
        faces[2]->setFocused(true);
        QCOMPARE(bands(), (QStringList{"#ffffff", "#ffff00", "#00ff00", "painted 1"}));
        faces[1]->setAccent(QColor("#00FF00"));
        QCOMPARE(bands(), (QStringList{"#ffffff", "#00ff00", "#00ff00", "painted 1"}));
        faces[2]->setFocused(false);
        QCOMPARE(bands(), (QStringList{"#ffffff", "#00ff00", "#00ff00", "painted 0"})); // the look face 1 shows
    }
};

QTEST_MAIN(CardFaceTest)
#include "card_face_test.moc"
