#include <QTest>
class tst_SmallControls : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(tst_SmallControls)
#include "tst_SmallControls.moc"
