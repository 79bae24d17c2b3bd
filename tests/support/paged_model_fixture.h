#pragma once

#include "support/manual_one_shot_timer.h"

#include <QAbstractItemModelTester>
#include <QList>

#include <memory>

// A paged list model under QAbstractItemModelTester, which checks every signal the model
// sends against what its views read, with its load-more step fired by hand.
template <typename Model>
struct PagedModelFixture {
    PagedModelFixture()
    {
        auto timer = std::make_unique<ManualOneShotTimer>();
        step = timer.get();
        model.setLoadMoreTimer(std::move(timer));
    }

    // The ids of the rows shown, in order.
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.append(model.index(row).data(Model::IdRole).toLongLong());
        return ids;
    }

    Model model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    ManualOneShotTimer* step = nullptr;
};
