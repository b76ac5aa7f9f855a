#include <QTest>
class tst_ListViews : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(tst_ListViews)
#include "tst_ListViews.moc"
