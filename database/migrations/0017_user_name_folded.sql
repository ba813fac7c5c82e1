-- An operator's login name is unique under the same case folding as the login and the search
-- match it with: on SQLite fn_CaseFold folds every letter ("JOSÉ" is "josé"), where lower()
-- folds only A to Z. PostgreSQL's lower() already folds every letter of the database's character
-- type, so its index stays as it is.
-- @sqlite
-- Names that only the fuller folding makes equal could each log in before; the later ones take
-- their number after the name, so that the index can be built and every operator still has a
-- name of his own (the administrator sees the new one in the operators window).
UPDATE {q:User} AS u SET Name = u.Name || ' (' || u.ID || ')'
WHERE EXISTS (SELECT 1 FROM {q:User} o WHERE fn_CaseFold(o.Name) = fn_CaseFold(u.Name) AND o.ID < u.ID);
DROP INDEX UX_User_Name;
CREATE UNIQUE INDEX UX_User_Name ON {q:User} (fn_CaseFold(Name));
