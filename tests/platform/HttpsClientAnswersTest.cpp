/*
 * Checks which answers HttpsClient delivers: a request replaced at once by a second one gets no
 * answer, and an Error handler that throws is reported while later requests are still answered.
 */
#include "platform/net/HttpsClient.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

using platform::HttpsClient;

TEST(HttpsClientAnswers, ARefusedAddressReplacedAtOnceIsNotAnswered) {
    HttpsClient client;
    QStringList answers;
    client.Error = [&](int, const QString& message) { answers << message; };
    client.Send(u"Get"_qs, u"http://first.invalid/"_qs, 10);
    // Sent before the first can be answered; only this address's refusal arrives.
    client.Send(u"Get"_qs, u"ftp://second.invalid/"_qs, 10);
    testsupport::PumpFor(50);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0].endsWith(u"ftp://second.invalid/"_qs));
}

TEST(HttpsClientAnswers, AFailingHandlerDoesNotTakeTheEventLoopDown) {
    testsupport::RecordedFailures failures;
    HttpsClient client;
    int calls = 0;
    client.Error = [&](int, const QString&) {
        ++calls;
        throw std::runtime_error("handler failure");
    };
    client.Send(u"Get"_qs, u"http://first.invalid/"_qs, 10);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return calls == 1; }, 15000));
    // Sent only after the first failure was handled, showing the client and the loop still work.
    client.Send(u"Get"_qs, u"http://second.invalid/"_qs, 10);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return calls == 2; }, 15000));
    ASSERT_EQ(failures.list().size(), 2);
    EXPECT_EQ(failures.list()[0].where, "HttpsClient.Error");
    EXPECT_EQ(failures.list()[0].what, "handler failure");
}
