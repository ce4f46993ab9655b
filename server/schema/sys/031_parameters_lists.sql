-- The two lists of the parameter editor: the editable parameters, and the account-set parameters
-- (pReadOnly '1'), which are set when the account set is made and only shown afterwards.
create view VDm_Sys_Parm_RW as
select * from SYS_Parm where coalesce(pReadOnly, '0') <> '1';

create view VDm_Sys_Parm_ReadOnly as
select * from SYS_Parm where pReadOnly = '1';
