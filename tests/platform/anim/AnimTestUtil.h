#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

// Builds a data asset from inline JSON, as the content loader does.
template <typename T> std::shared_ptr<T> AssetFromJson(const std::string& text, int* errors = nullptr) {
  auto a = std::make_shared<T>();
  LoadContext ctx;
  ctx.file = "inline";
  ReadFields(a.get(), FieldsOf<T>(), Json::parse(text, nullptr, true, true), ctx);
  for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
  a->OnLoaded();
  if (errors) *errors = ctx.errors;
  return a;
}
