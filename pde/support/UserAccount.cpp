/*
 * Reads the current user's password entry and picks the first name that is not empty.
 */
#include "support/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

std::string UserFullName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with a null result means there is no entry. The entry's strings point into
    // buffer, which must outlive their use.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        const std::string gecos = found->pw_gecos != nullptr ? found->pw_gecos : "";
        const std::string fullName = gecos.substr(0, gecos.find(','));
        if (!fullName.empty())
            return fullName;
        if (found->pw_name != nullptr && found->pw_name[0] != '\0')
            return found->pw_name;
    }
    const char* login = getlogin();
    return login != nullptr ? login : "";
}

