-- The periods the receivables offer (归属期别 of an invoice): every month kept in the period list
-- (SYS_CloseAccount, any plant and subsystem), once each.
create view pub_yyyymm as
select distinct cayymm as yyyymm
from SYS_CloseAccount
where coalesce(cayymm, '') <> '';
