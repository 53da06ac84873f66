#pragma once
#include <pqxx/connection_base>
#include <pqxx/transaction_base>

#include <string>
#include <utility>

#include "storage/Storage.h"

// A transaction whose statements run prepared: each SQL text is parsed and
// planned once per connection and then only bound, which saves the database
// most of the work of a short statement. Statements are fixed texts with
// numbered parameters; values never go into the text.
class PreparedTx {
public:
    PreparedTx(pqxx::transaction_base& tx, pqxx::connection_base& connection) : tx_(tx), connection_(connection) {}

    template <class... Args>
    pqxx::result Exec(const std::string& sql, Args&&... args) {
        (Storable(args), ...);
        const std::string& name = NameOf(sql);
        connection_.prepare(name, sql);  // nothing happens once this connection has it
        return tx_.exec_prepared(name, std::forward<Args>(args)...);
    }
    // A statement that returns no rows.
    template <class... Args>
    void Exec0(const std::string& sql, Args&&... args) {
        (Storable(args), ...);
        const std::string& name = NameOf(sql);
        connection_.prepare(name, sql);
        tx_.exec_prepared0(name, std::forward<Args>(args)...);
    }
    // A statement that returns exactly one row.
    template <class... Args>
    pqxx::row Exec1(const std::string& sql, Args&&... args) {
        (Storable(args), ...);
        const std::string& name = NameOf(sql);
        connection_.prepare(name, sql);
        return tx_.exec_prepared1(name, std::forward<Args>(args)...);
    }

private:
    // Parameters travel as C strings and a text column cannot hold a NUL:
    // such a text would be cut short, so it is refused whole.
    static void Storable(const std::string& text) {
        if (text.find('\0') != std::string::npos) throw StorageError("a text holding a NUL byte cannot be stored");
    }
    template <class T>
    static void Storable(const T&) {}

    // One name per distinct text, the same in every connection of the process.
    static const std::string& NameOf(const std::string& sql);

    pqxx::transaction_base& tx_;
    pqxx::connection_base& connection_;
};
