-- An operator's login name is unique whatever its letter case: the login compares names without
-- regard to case, and the operators window refuses a new or renamed operator whose name another
-- one already holds ("ADMIN" beside "admin").
CREATE UNIQUE INDEX UX_User_Name ON {q:User} (lower(Name));
