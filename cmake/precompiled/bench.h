// The benchmark programs' common headers, parsed once for all of them: each program is a single
// file, so without it each one parsed these again.
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
