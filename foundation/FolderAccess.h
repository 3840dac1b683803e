// Making a library folder and what it holds usable by the current user.
#pragma once

// Gives the current user (the owner) read access, and with accessLevel "full" (any case)
// write access too, to the folder at path and to everything in it; folders also get search
// access. Only owner permissions are ever added: nothing is made accessible to the group, to
// other users or to a named account, so trusteeName (an account or "Everyone") is not used.
// Symbolic links are left alone and not followed.
//
// False for a null path or one that does not exist, without a message. When permissions
// cannot be changed, a Retry / Cancel error box naming the item goes to the message sink:
// Retry tries again, Cancel gives false. True once everything has the access asked for.
bool GrantFolderAccess(const char* path, const char* trusteeName, const char* accessLevel);
