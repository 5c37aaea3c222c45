/*
 * Checks that JsonText writes ordered records as indented or compact text, and that a failed parse
 * is reported through an error text.
 */
#include <gtest/gtest.h>

#include "platform/json/json_text.h"

using engine::JsonText;
using engine::OrderedJson;

TEST(JsonTextTest, KeepsDeclarationOrderAndShortReals) {
  OrderedJson record;
  record["chunkPrices"] = {3, 0};
  record["level"] = 2;
  // 0.1f widened to a double would print as 0.10000000149011612; Real has to give the short form.
  record["speed"] = JsonText::Real(0.1f);
  EXPECT_EQ(
      JsonText::ToPretty(record),
      "{\n    \"chunkPrices\": [\n        3,\n        0\n    ],\n    \"level\": 2,\n    \"speed\": 0.1\n}");
  EXPECT_EQ(JsonText::ToCompact(record), "{\"chunkPrices\":[3,0],\"level\":2,\"speed\":0.1}");
}

TEST(JsonTextTest, ParseReportsInsteadOfThrowing) {
  std::string error;
  EXPECT_FALSE(JsonText::Parse("{\"level\": ", &error).has_value());
  EXPECT_NE(error.find("parse error"), std::string::npos);
  EXPECT_EQ(JsonText::Parse("[1]")->at(0), 1);
}
