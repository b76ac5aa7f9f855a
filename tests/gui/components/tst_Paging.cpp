#include <QTest>
class tst_Paging : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(tst_Paging)
#include "tst_Paging.moc"
