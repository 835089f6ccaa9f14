// Fuzz target of the embedded server's front end: each input is a statement text, translated
// and then run against the program's schema inside a transaction that is rolled back. A crash,
// a hang or a sanitizer report is a finding; the server's own errors are answers.
//
// Built only by a compiler that knows -fsanitize=fuzzer (tests/CMakeLists.txt); the test suite
// never runs it. With AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its
// own:
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
//       "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
//   cmake --build build-fuzz --target fuzz_dialect
//   build-fuzz/tests/fuzz/fuzz_dialect -max_total_time=600 -timeout=20 -dict=tests/fuzz/dialect.dict corpus tests/fuzz/seeds
//
// (corpus: an empty folder of your own that collects what the run finds.)
#include "platform/db/error.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include <QDateTime>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

server::Server& database()
{
    static std::unique_ptr<server::Server> s = [] {
        auto srv = server::openOffice(QStringLiteral(":memory:"));
        srv->setClock([] { return QDateTime(QDate(2026, 3, 16), QTime(10, 0)); });
        return srv;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    server::Server& srv = database();
    try {
        srv.translate(text);
    } catch (const db::Error&) {
    }
    try {
        if (!srv.inTransaction())
            srv.begin();
        srv.execute(text, 2);
    } catch (const db::Error&) {
    }
    try {
        srv.rollback();
    } catch (const db::Error&) {
    }
    return 0;
}
