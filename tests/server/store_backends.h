// The store back ends the storage tests run on, each opened fresh in a test's folder. A back end
// whose server cannot be had on this machine opens as nullptr and its tests are skipped.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/store/store.h"
#include "tests/server/pg_cluster.h"
#include "tests/server/server_fixture.h"

namespace store_backends {

struct BackEnd {
  std::string name;
  std::function<std::unique_ptr<server::Store>(const std::filesystem::path& folder)> open;
};

inline std::vector<BackEnd> All() {
  return {
      {"sqlite", [](const std::filesystem::path& f) { return server::OpenSqliteStore((f / "store.db").string()); }},
      // A database of the test's own cluster per folder: opening the same folder again reopens it.
      {"postgresql",
       [](const std::filesystem::path& f) -> std::unique_ptr<server::Store> {
         static std::map<std::filesystem::path, std::string> databases;
         pg_cluster::Cluster* cluster = pg_cluster::Shared();
         if (!cluster) return nullptr;
         auto [it, fresh] = databases.try_emplace(f);
         if (fresh) it->second = cluster->NewDatabase();
         return server::OpenPostgresStore(it->second);
       }},
  };
}

}  // namespace store_backends
